// voq-host terrain end to end: a 33 x 33 GeoTIFF of the sample relief through the module's
// import, terrain surface and deviation analysis, with and without working zones, scattered
// x y z points and an SRTM tile in UTM; the outputs it writes, its refusals, which leave
// nothing in the output folder, and a failed run that keeps an earlier run's results.
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <filesystem>
#include <memory>
#include <sstream>

#include "VOQHostPlyReader.h"
#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

class HostTerrainCommandTest : public VOQHostProgram {
 protected:
  void SetUp() override {
    if (std::system("command -v gdal_translate >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdal_translate is missing";
    VOQHostProgram::SetUp();
    const std::string make = "bash '" + std::string(VOQ_SOURCE_DIR) + "/scripts/make-sample-relief' --size 33 '" +
                             Tif() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  std::string Tif() const { return PathOf("relief.tif"); }
  // A zones file `name` of `text`; answers its path.
  std::string Zones(const std::string& text, const std::string& name = "zones.txt") const { return Written(name, text); }
  int Run(const std::string& arguments) { return Shell(arguments); }
  // The largest |z - surface| of the samples with x in [xlo, xhi) (infinite when one is not
  // covered).
  static double VerticalError(const VOQHostMesh& mesh, const std::vector<std::array<double, 3>>& samples,
                              double xlo, double xhi) {
    double worst = 0.0;
    for (const auto& p : samples) {
      if (p[0] < xlo || p[0] >= xhi) continue;
      const double e = std::fabs(p[2] - HeightOn(mesh, p[0], p[1]));
      worst = std::isnan(e) ? std::numeric_limits<double>::infinity() : std::max(worst, e);
    }
    return worst;
  }
  static std::size_t VerticesBelowX(const VOQHostMesh& mesh, double x) {
    return static_cast<std::size_t>(
        std::count_if(mesh.vertices.begin(), mesh.vertices.end(), [x](const auto& v) { return v[0] < x; }));
  }
  double Deviation(const std::string& report) const {
    return std::max(std::fabs(std::stod(ReportValue(report, "deviation maximum"))),
                    std::fabs(std::stod(ReportValue(report, "deviation minimum"))));
  }
};

TEST_F(HostTerrainCommandTest, ATerrainFileGivesAMeshWithinTheRasterAndTheToleranceAnImageAndAReport) {
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 100 --out '" + Out() + "'"), 0) << err_;

  // The raster: 33 x 33 cells of 10 m, south-west corner (500000, 5000000) in metres.
  const double west = 500000.0e3, south = 5000000.0e3, east = west + 330.0e3, north = south + 330.0e3;
  const VOQHostPlyContent ply = VOQHostPlyReader::Read(Out() + "/terrain.ply");
  EXPECT_EQ(ply.CommentValue("crs"), "EPSG:32632");
  ASSERT_GE(ply.mesh.triangles.size(), 2u);
  EXPECT_LT(ply.mesh.vertices.size(), 33u * 33u) << "the surface simplifies the samples";
  for (const auto& v : ply.mesh.vertices) {
    EXPECT_GE(v[0], west);
    EXPECT_LE(v[0], east);
    EXPECT_GE(v[1], south);
    EXPECT_LE(v[1], north);
  }

  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "points"), "1089");
  EXPECT_EQ(ReportValue(report, "triangles"), std::to_string(ply.mesh.triangles.size()));
  EXPECT_EQ(ReportValue(report, "tolerance"), "100.000 mm");
  const double maximum = std::stod(ReportValue(report, "deviation maximum"));
  const double minimum = std::stod(ReportValue(report, "deviation minimum"));
  EXPECT_LE(std::max(std::fabs(maximum), std::fabs(minimum)), 100.0 * (1 + 1e-6)) << report;
  EXPECT_GT(std::stoi(ReportValue(report, "deviation points")), 0);
  // One line per step: its time, the process's peak memory so far and its memory at the
  // step's end; the peak never falls from one step to the next.
  double peak = 0;
  for (const char* name : {"step import", "step terrain surface and deviation", "step writing"}) {
    const std::string line = ReportValue(report, name);
    double seconds = -1, peakSoFar = -1, atEnd = -1;
    int used = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf s, peak resident memory %lf MB so far, %lf MB at its end%n", &seconds,
                          &peakSoFar, &atEnd, &used),
              3)
        << name << ": " << line;
    EXPECT_EQ(static_cast<std::size_t>(used), line.size()) << name << ": " << line;
    EXPECT_GE(seconds, 0.0) << name;
    EXPECT_GE(peakSoFar, peak) << name;
    peak = peakSoFar;
    EXPECT_GT(atEnd, 0.0) << name;
    EXPECT_LE(atEnd, peak) << name;
  }

  // A square extent gives a square image of the default width.
  std::unique_ptr<GDALDataset> png(GDALDataset::Open((Out() + "/terrain.png").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  ASSERT_TRUE(png);
  EXPECT_STREQ(png->GetDriver()->GetDescription(), "PNG");
  EXPECT_EQ(png->GetRasterXSize(), 1024);
  EXPECT_EQ(png->GetRasterYSize(), 1024);
  EXPECT_EQ(png->GetRasterCount(), 4);
}

// A detail of 10 lets at most 10/5000 of the samples be vertices: the surface leaves a fine
// tolerance, and the report and standard error say so; the report says what the deviation
// measures and how many points it did not.
TEST_F(HostTerrainCommandTest, ASurfaceThatLeavesTheToleranceIsSaidPlainly) {
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 10 --detail 10 --out '" + Out() + "'"), 0) << err_;
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_GT(Deviation(report), 10.0);
  EXPECT_NE(ReportValue(report, "deviation beyond the tolerance").find("above the 10.000 mm allowed (--detail 10"),
            std::string::npos)
      << report;
  EXPECT_NE(err_.find("notice: the surface leaves the tolerance"), std::string::npos) << err_;
  EXPECT_NE(ReportValue(report, "deviation measure").find("along the surface's normal"), std::string::npos);
  EXPECT_FALSE(ReportValue(report, "deviation points not measured").empty());

  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 100 --out '" + Out() + "'"), 0) << err_;
  EXPECT_EQ(ReportValue(ReadFile(Out() + "/report.txt"), "deviation beyond the tolerance"), "");
  EXPECT_EQ(err_.find("notice"), std::string::npos) << err_;
}

TEST_F(HostTerrainCommandTest, RefusalsNameTheFaultExitNonZeroAndWriteNothing) {
  struct Case {
    const char* why;
    std::string arguments;
    const char* message;
  };
  const std::string out = " --out '" + Out() + "'";
  const std::vector<Case> cases = {
      {"missing file", "terrain '" + PathOf("none.tif") + "' --crs EPSG:32632" + out, "no such file"},
      {"unknown CRS", "terrain '" + Tif() + "' --crs EPSG:99999999" + out, "unknown CRS \"EPSG:99999999\""},
      {"bad tolerance", "terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 1O0" + out, "\"1O0\" is not a number"},
      {"zero tolerance", "terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 0" + out, "more than 0 mm"},
      {"detail out of range", "terrain '" + Tif() + "' --crs EPSG:32632 --detail 9" + out, "from 10 to 5000"},
      {"no CRS", "terrain '" + Tif() + "'" + out, "no CRS given"},
      {"a zones file with a fault", "terrain '" + Tif() + "' --crs EPSG:32632 --zones '" + Zones("zone 10\n500000 5000000\n500100 x\n") + "'" + out,
       "zones.txt:3: \"x\" is not a number"},
      {"a missing zones file", "terrain '" + Tif() + "' --crs EPSG:32632 --zones '" + PathOf("none.txt") + "'" + out,
       "none.txt: cannot be read"},
      {"a zone off the terrain", "terrain '" + Tif() + "' --crs EPSG:32632 --zones '" + Zones("zone 10\n0 0\n10 0\n0 10\n", "far.txt") + "'" + out,
       "zone 1 lies outside the terrain"},
      {"a sampling of 0", "terrain '" + Tif() + "' --crs EPSG:32632 --sampling 0" + out, "more than 0 and at most 100"},
      {"unknown command", "mesh '" + Tif() + "'", "unknown command"},
      {"unreadable file", "terrain '" + Written("garbage.xyz", "not a terrain\n") + "' --crs EPSG:32632" + out,
       "import failed"},
      {"a text without a point", "terrain '" + Written("empty.xyz", "\n  \n") + "' --crs EPSG:32632" + out,
       "empty.xyz holds no point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(c.arguments), 1) << "a refusal, and nothing leaked on its way (the sanitizer's status is another)";
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_TRUE(OutIsEmpty());
  }
}

// A second run into the folder of a first fails when it comes to replace the results (a
// folder stands where its report goes): the first run's mesh and image stay as they were,
// and the second run leaves nothing of its own.
// Failed runs keep an earlier run's results: a folder in the way of the report, and files
// too large for the process (RLIMIT_FSIZE), so that the mesh file and the image, written
// while the deviation analysis runs, fail.
TEST_F(HostTerrainCommandTest, AFailedRunKeepsTheResultsOfAnEarlierRun) {
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 1000 --out '" + Out() + "'"), 0) << err_;
  const std::string ply = ReadFile(Out() + "/terrain.ply"), png = ReadFile(Out() + "/terrain.png");
  const std::string report = ReadFile(Out() + "/report.txt");
  const struct {
    const char* why;
    bool reportInTheWay;
    const char* limit;  // a shell's prefix to the run
    std::string message;
  } cases[] = {
      {"a folder in the way of the report", true, "", Out() + "/report.txt"},
      // 16 blocks (8 or 16 KB, as the shell counts them): the report fits, the mesh does not.
      {"the mesh file and the image too large to write", false, "trap '' XFSZ; ulimit -f 16; ", "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all(Out() + "/report.txt");
    if (c.reportInTheWay) {
      std::filesystem::create_directory(Out() + "/report.txt");
    } else {
      WriteFile(Out() + "/report.txt", report);
    }
    EXPECT_EQ(Shell("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 10 --out '" + Out() + "'", c.limit), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(out_, "") << "no result reported written";
    EXPECT_TRUE(ReadFile(Out() + "/terrain.ply") == ply) << "the earlier mesh is intact";
    EXPECT_TRUE(ReadFile(Out() + "/terrain.png") == png) << "the earlier image is intact";
    if (!c.reportInTheWay) {
      EXPECT_EQ(ReadFile(Out() + "/report.txt"), report);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Out())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"report.txt", "terrain.ply", "terrain.png"}))
        << "no staging folder or temporary file left";
    EXPECT_TRUE(TemporaryDirectories().empty());
  }
}

TEST_F(HostTerrainCommandTest, AModuleThatCannotBeLoadedIsReported) {
  EXPECT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --module '" + PathOf("none.so") + "' --out '" + Out() + "'"), 1);
  EXPECT_NE(err_.find("cannot load the module library " + PathOf("none.so")), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());

  // The environment's library is taken when no --module is given.
  const std::string missing = PathOf("env.so");
  ASSERT_EQ(setenv("VOQ_MODULE", missing.c_str(), 1), 0);
  const int status = Run("terrain '" + Tif() + "' --crs EPSG:32632 --out '" + Out() + "'");
  unsetenv("VOQ_MODULE");
  EXPECT_EQ(status, 1);
  EXPECT_NE(err_.find("cannot load the module library " + missing), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());
}

// The west half of the raster (x up to 500165 m, its pixel centres included) in a zone of
// 20 mm, the rest at the surface's 2000 mm: the zone gets more vertices than the same half
// without zones, and every sample in it lies within 20 mm of the surface.
TEST_F(HostTerrainCommandTest, AFinerZoneOverHalfTheRasterGetsMoreVerticesThereWithinItsTolerance) {
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 2000 --out '" + PathOf("plain") + "'"), 0) << err_;
  const std::string zones = Zones(
      "# the west half, finer\n"
      "zone 20\n"
      "499990 4999990\n"
      "500170 4999990\n"
      "500170 5000340\n"
      "499990 5000340\n");
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 2000 --zones '" + zones + "' --out '" + Out() + "'"),
            0)
      << err_;

  const double zoneEast = 500170.0e3;
  const VOQHostMesh plain = VOQHostPlyReader::Read(PathOf("plain") + "/terrain.ply").mesh;
  const VOQHostMesh zoned = VOQHostPlyReader::Read(Out() + "/terrain.ply").mesh;
  EXPECT_GT(VerticesBelowX(zoned, zoneEast), VerticesBelowX(plain, zoneEast));
  const std::vector<std::array<double, 3>> samples = RasterSamples(Tif());
  ASSERT_EQ(samples.size(), 33u * 33u);
  EXPECT_LE(VerticalError(zoned, samples, -1e300, zoneEast), 20.0 * (1 + 1e-6)) << "inside the zone";
  EXPECT_LE(VerticalError(zoned, samples, zoneEast, 1e300), 2000.0 * (1 + 1e-6)) << "outside: the surface tolerance";
  EXPECT_GT(VerticalError(plain, samples, -1e300, zoneEast), 20.0) << "without the zone the half is coarser";

  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "zones"), "1");
  EXPECT_EQ(ReportValue(report, "zone 1 tolerance"), "20.000 mm");
  EXPECT_EQ(ReportValue(report, "zones file"), zones);
  EXPECT_LE(Deviation(report), 2000.0 * (1 + 1e-6));
}

// Scattered survey points (not a grid) in a text file: the import triangulates them, the
// surface follows them within the tolerance, over their extent.
TEST_F(HostTerrainCommandTest, AnXyzFileOfScatteredPointsGivesASurfaceWithinTheTolerance) {
  std::ostringstream text;
  text.precision(17);
  std::uint64_t state = 7;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
  };
  std::string first;
  for (int k = 0; k < 300; ++k) {
    const double x = 500000.0 + 200.0 * next(), y = 5000000.0 + 200.0 * next();
    std::ostringstream place;
    place.precision(17);
    place << x << ' ' << y;
    if (k == 0) first = place.str();
    text << place.str() << ' ' << 300.0 + 8.0 * std::sin(x / 40.0) * std::cos(y / 55.0) << '\n';
  }
  text << first << " 999\n";  // the first point's place again, far off: dropped
  WriteFile(PathOf("survey.xyz"), text.str());

  ASSERT_EQ(Run("terrain '" + PathOf("survey.xyz") + "' --crs EPSG:32632 --tolerance 50 --out '" + Out() + "'"), 0)
      << err_;
  const VOQHostMesh mesh = VOQHostPlyReader::Read(Out() + "/terrain.ply").mesh;
  ASSERT_GE(mesh.triangles.size(), 2u);
  EXPECT_LE(mesh.vertices.size(), 300u);
  for (const auto& v : mesh.vertices) {
    EXPECT_GE(v[0], 500000.0e3);
    EXPECT_LE(v[0], 500200.0e3);
    EXPECT_GE(v[1], 5000000.0e3);
    EXPECT_LE(v[1], 5000200.0e3);
  }
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "format"), "XYZ");
  EXPECT_EQ(ReportValue(report, "points"), "300") << "the repeated place is one point";
  EXPECT_GT(std::stoi(ReportValue(report, "deviation points")), 0);
  EXPECT_LE(Deviation(report), 50.0 * (1 + 1e-6)) << report;
}

TEST_F(HostTerrainCommandTest, AnXyzFileWithoutThreePointsOffOneLineIsRefusedWithTheReason) {
  WriteFile(PathOf("line.xyz"), "500000 5000000 1\n500010 5000010 2\n500020 5000020 3\n500010 5000010 9\n");
  EXPECT_EQ(Run("terrain '" + PathOf("line.xyz") + "' --crs EPSG:32632 --out '" + Out() + "'"), 1);
  EXPECT_NE(err_.find("fewer than 3 of its points are off one line"), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());
}

// An SRTM tile (1201 x 1201 samples of one degree, 45-46 N, 6-7 E) of a smooth relief, read
// at 1 % of its samples, in UTM 32N: the vertices lie in the tile's projected outline and the
// surface is within the tolerance of the samples read.
TEST_F(HostTerrainCommandTest, AnSrtmTileInUtmGivesASurfaceWithinItsProjectedExtent) {
  const int n = 1201;
  const auto height = [n](int r, int c) {
    const double pi = 3.14159265358979323846;
    return static_cast<std::int16_t>(std::lround(800.0 + 400.0 * std::sin(pi * c / (n - 1)) * std::cos(pi * r / (1.5 * (n - 1))) +
                                                 150.0 * std::sin(2 * pi * (r + c) / (n - 1))));
  };
  {
    std::ofstream tile(PathOf("N45E006.hgt"), std::ios::binary);
    std::vector<char> row(2 * n);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const auto h = static_cast<std::uint16_t>(height(r, c));
        row[2 * c] = static_cast<char>(h >> 8);  // big-endian
        row[2 * c + 1] = static_cast<char>(h & 0xFF);
      }
      tile.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
  }
  ASSERT_EQ(Run("terrain '" + PathOf("N45E006.hgt") + "' --crs EPSG:32632 --tolerance 5000 --sampling 1 --out '" +
                Out() + "'"),
            0)
      << err_;

  // The outline of the tile in UTM 32N: its edges, densified, give the plan box (metres).
  OGRSpatialReference wgs84, utm;
  ASSERT_EQ(wgs84.importFromEPSG(4326), OGRERR_NONE);
  ASSERT_EQ(utm.importFromEPSG(32632), OGRERR_NONE);
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toUtm(OGRCreateCoordinateTransformation(&wgs84, &utm));
  ASSERT_TRUE(toUtm);
  double west = 1e300, east = -1e300, south = 1e300, north = -1e300;
  for (int k = 0; k <= 100; ++k) {
    const double t = k / 100.0;
    double lon[4] = {6.0 + t, 6.0 + t, 6.0, 7.0}, lat[4] = {45.0, 46.0, 45.0 + t, 45.0 + t};
    ASSERT_TRUE(toUtm->Transform(4, lon, lat));
    for (int i = 0; i < 4; ++i) {
      west = std::min(west, lon[i]);
      east = std::max(east, lon[i]);
      south = std::min(south, lat[i]);
      north = std::max(north, lat[i]);
    }
  }
  const VOQHostPlyContent ply = VOQHostPlyReader::Read(Out() + "/terrain.ply");
  ASSERT_GE(ply.mesh.triangles.size(), 2u);
  const double slack = 1.0;  // metres, for the densified outline
  for (const auto& v : ply.mesh.vertices) {
    EXPECT_GE(v[0], (west - slack) * 1e3);
    EXPECT_LE(v[0], (east + slack) * 1e3);
    EXPECT_GE(v[1], (south - slack) * 1e3);
    EXPECT_LE(v[1], (north + slack) * 1e3);
    EXPECT_GE(v[2], 200.0e3);
    EXPECT_LE(v[2], 1400.0e3);
  }
  const std::string report = ReadFile(Out() + "/report.txt");
  EXPECT_EQ(ReportValue(report, "format"), "SRTM");
  EXPECT_EQ(ReportValue(report, "points"), "14641") << "every 10th row and column: 121 x 121";
  EXPECT_LE(Deviation(report), 5000.0 * (1 + 1e-6)) << report;
  EXPECT_LT(ply.mesh.vertices.size(), 14641u / 4) << "a smooth relief needs few vertices";
}

}  // namespace

#endif
