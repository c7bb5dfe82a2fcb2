// voq-host terrain on the elevation models users have: GeoTIFFs in their own CRS (geographic
// degrees, another UTM zone, none at all), rasters with voids where the grid's triangles would
// meet only at a sample, islands of valid samples cut off by voids, rasters without a valid
// height and with coordinates beyond any place on Earth.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "VOQHostLayerReader.h"
#include "VOQHostPlyReader.h"
#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr float kVoid = -9999.0f;

class HostTerrainInputTest : public VOQHostProgram {
 protected:
  // Smooth heights in metres, a few metres of relief over a few hundred metres.
  static float Height(int row, int column) {
    return static_cast<float>(180.0 + 6.0 * std::sin(column / 4.0) * std::cos(row / 5.0) + 0.1 * column);
  }
  static std::vector<float> Heights(int columns, int rows) {
    std::vector<float> z;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) z.push_back(Height(r, c));
    return z;
  }
  std::vector<std::string> Terrain(const std::string& file, const std::string& crs, const std::string& tolerance) const {
    return {"terrain", file, "--crs", crs, "--tolerance", tolerance, "--out", Out()};
  }
};

// Every vertex of the surface is a sample of the file: its plan position is within 1 mm of
// the OGR transform of its pixel centre into the model's CRS, and the PLY is tagged with
// the model's CRS; a file without CRS is taken to be in the model's CRS, with a notice.
TEST_F(HostTerrainInputTest, AGeoTiffInItsOwnCrsIsConvertedIntoTheModels) {
  struct Case {
    const char* why;
    std::string fileCrs;  // empty: none
    std::array<double, 6> g;
    std::string modelCrs;
  };
  const std::vector<Case> cases = {
      {"geographic degrees into UTM 16N", "EPSG:4326", {-87.62, 0.0004, 0, 41.90, 0, -0.0003}, "EPSG:32616"},
      {"UTM 32N into UTM 33N", "EPSG:32632", {690000, 20, 0, 5000400, 0, -20}, "EPSG:32633"},
      {"no CRS: taken to be the model's", "", {500000, 20, 0, 5000400, 0, -20}, "EPSG:32632"},
  };
  const int columns = 24, rows = 18;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string tif = GeoTiff("dem.tif", columns, rows, c.g, c.fileCrs, Heights(columns, rows));
    ASSERT_EQ(Run(Terrain(tif, c.modelCrs, "20")), 0) << err_;
    const VOQHostPlyContent ply = VOQHostPlyReader::Read(Out() + "/terrain.ply");
    EXPECT_EQ(ply.CommentValue("crs"), c.modelCrs);
    const std::string report = ReadFile(Out() + "/report.txt");
    EXPECT_EQ(ReportValue(report, "crs"), c.modelCrs);

    // The pixel centres in the model's CRS, millimetres.
    OGRSpatialReference from, to;
    from.SetFromUserInput(c.fileCrs.empty() ? c.modelCrs.c_str() : c.fileCrs.c_str());
    to.SetFromUserInput(c.modelCrs.c_str());
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> transform(OGRCreateCoordinateTransformation(&from, &to));
    ASSERT_TRUE(transform);
    std::vector<std::array<double, 3>> centres;
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < columns; ++k) {
        double x = c.g[0] + (k + 0.5) * c.g[1], y = c.g[3] + (r + 0.5) * c.g[5];
        ASSERT_TRUE(transform->Transform(1, &x, &y));
        centres.push_back({x * 1e3, y * 1e3, Height(r, k) * 1e3});
      }
    ASSERT_GE(ply.mesh.vertices.size(), 4u);
    for (const auto& v : ply.mesh.vertices) {
      double nearest = HUGE_VAL, z = 0.0;
      for (const auto& p : centres) {
        const double d = std::hypot(v[0] - p[0], v[1] - p[1]);
        if (d < nearest) {
          nearest = d;
          z = p[2];
        }
      }
      EXPECT_LE(nearest, 1.0) << "a vertex off every pixel centre";
      EXPECT_NEAR(v[2], z, 1e-3);
    }
    if (c.fileCrs.empty()) {
      EXPECT_THAT(err_, HasSubstr("has no CRS of its own: its coordinates are taken to be in " + c.modelCrs));
      EXPECT_EQ(ReportValue(report, "file crs"), "none: taken to be " + c.modelCrs);
    } else {
      EXPECT_EQ(ReportValue(report, "file crs"), c.fileCrs);
      EXPECT_THAT(err_, Not(HasSubstr("notice")));
    }
  }
}

// Voids where the grid's triangles would meet only at a sample, random voids, islands cut off
// by voids and a C-shaped valid area: each raster is imported and surfaced, every valid sample
// is within the tolerance or among the samples the report counts as left out, and the islands
// are counted. The surface bridges no void: no triangle's centroid lies over a void pixel (as
// over the notch of the C), and without parts left out its plan area is the valid pixels' less
// at most one sample row along their outline.
TEST_F(HostTerrainInputTest, RastersWithVoidsAndIslandsAreSurfacedWithinTheTolerance) {
  const int side = 20;
  struct Layout {
    const char* why;
    std::function<bool(int, int)> isVoid;
    int leftOutSamples, leftOutParts;  // -1: not checked (random)
  };
  std::set<std::pair<int, int>> random;
  std::mt19937 generator(19);
  while (random.size() < 8) random.insert({static_cast<int>(generator() % side), static_cast<int>(generator() % side)});
  const auto at = [](int row, int column) {
    return [row, column](int r, int c) { return r == row && c == column; };
  };
  const std::vector<Layout> layouts = {
      {"a void one column in from the west edge", at(10, 1), 0, 0},
      {"a void one column in from the east edge", at(10, side - 2), 0, 0},
      {"a void one row in from the north edge", at(1, 10), 0, 0},
      {"a void one row in from the south edge", at(side - 2, 10), 0, 0},
      // The corner sample is then on one triangle that meets the rest at two samples only.
      {"a void next to the north-west corner", at(1, 1), 1, 1},
      {"a void next to the north-east corner", at(1, side - 2), 1, 1},
      {"a void next to the south-west corner", at(side - 2, 1), 1, 1},
      {"a void next to the south-east corner", at(side - 2, side - 2), 1, 1},
      {"a diagonal pair of voids, the pinch", [](int r, int c) { return (r == 9 && c == 9) || (r == 10 && c == 10); }, 0, 0},
      {"a diagonal pair next to the border", [](int r, int c) { return (r == 1 && c == 2) || (r == 2 && c == 1); }, -1, -1},
      {"2 % random voids", [&](int r, int c) { return random.count({r, c}) > 0; }, -1, -1},
      {"an isolated valid pixel and a 3-pixel island beside the main block",
       [](int r, int c) {
         if (c < 14) return false;
         const bool isolated = r == 5 && c == 17;
         const bool island = (r == 12 && (c == 16 || c == 17)) || (r == 13 && c == 16);
         return !isolated && !island;
       },
       4, 2},
      {"a C-shaped valid area", [](int r, int c) { return r >= 5 && r < 15 && c >= 5; }, 0, 0},
  };
  const double tolerance = 50.0;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.why);
    std::vector<float> z = Heights(side, side);
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c)
        if (layout.isVoid(r, c)) z[static_cast<std::size_t>(r * side + c)] = kVoid;
    const std::string tif = GeoTiff("voids.tif", side, side, {500000, 10, 0, 5000200, 0, -10}, "EPSG:32632", z, kVoid);
    ASSERT_EQ(Run(Terrain(tif, "EPSG:32632", "50")), 0) << err_;
    const VOQHostMesh mesh = VOQHostPlyReader::Read(Out() + "/terrain.ply").mesh;
    const std::string report = ReadFile(Out() + "/report.txt");
    const std::string leftOut = ReportValue(report, "samples left out");
    int off = 0;
    for (const auto& p : RasterSamples(tif)) {
      const double e = std::fabs(p[2] - HeightOn(mesh, p[0], p[1]));
      if (!(e <= tolerance * (1 + 1e-9))) ++off;
    }
    EXPECT_LE(off, leftOut.empty() ? 0 : std::stoi(leftOut)) << "samples off the tolerance that are not left out";
    // Plan area (square metres) and the pixel under each triangle's centroid.
    double area = 0.0;
    int overVoid = 0;
    for (const auto& t : mesh.triangles) {
      const auto& a = mesh.vertices[static_cast<std::size_t>(t[0])];
      const auto& b = mesh.vertices[static_cast<std::size_t>(t[1])];
      const auto& c = mesh.vertices[static_cast<std::size_t>(t[2])];
      area += 0.5e-6 * std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
      const double x = (a[0] + b[0] + c[0]) / 3e3, y = (a[1] + b[1] + c[1]) / 3e3;
      const auto column = static_cast<int>(std::lround((x - 500000) / 10 - 0.5));
      const auto row = static_cast<int>(std::lround((5000200 - y) / 10 - 0.5));
      overVoid += layout.isVoid(row, column);
    }
    EXPECT_EQ(overVoid, 0) << "triangles over a void";
    if (leftOut.empty()) {
      int valid = 0, sides = 0;
      const auto isValid = [&](int r, int c) { return r >= 0 && r < side && c >= 0 && c < side && !layout.isVoid(r, c); };
      for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
          if (!isValid(r, c)) continue;
          ++valid;
          sides += !isValid(r - 1, c) + !isValid(r + 1, c) + !isValid(r, c - 1) + !isValid(r, c + 1);
        }
      EXPECT_LE(area, valid * 100.0);
      EXPECT_GE(area, (valid - sides) * 100.0);
    }
    if (layout.leftOutSamples == 0) {
      EXPECT_EQ(leftOut, "");
    }
    if (layout.leftOutSamples > 0) {
      EXPECT_EQ(leftOut, std::to_string(layout.leftOutSamples));
      EXPECT_EQ(ReportValue(report, "parts left out"), std::to_string(layout.leftOutParts));
      const auto counted = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
      EXPECT_THAT(err_, HasSubstr("notice: " + tif + ": " + counted(layout.leftOutSamples, "valid sample") + " in " +
                                  counted(layout.leftOutParts, "part") + " cut off by voids"));
    }
  }
}

// The commands built on the surface keep to it when it has a hole and a notch: no basin and no
// contour reaches into either void, and the basins together cover no more than the valid area.
TEST_F(HostTerrainInputTest, WatershedAndContoursKeepToASurfaceWithAHoleAndANotch) {
  const int side = 30;
  const auto isVoid = [](int r, int c) { return (r >= 10 && r < 20 && c >= 12) || (r >= 4 && r < 8 && c >= 4 && c < 8); };
  std::vector<float> z = Heights(side, side);
  int valid = 0;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      if (isVoid(r, c)) z[static_cast<std::size_t>(r * side + c)] = kVoid;
      else ++valid;
    }
  const std::string tif = GeoTiff("c.tif", side, side, {500000, 10, 0, 5000300, 0, -10}, "EPSG:32632", z, kVoid);
  // The voids less a margin of a fifth of a pixel: what lies there is over no valid pixel's
  // triangles.
  const auto box = [](double x0, double y0, double x1, double y1) {
    auto ring = std::make_unique<OGRLinearRing>();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
      ring->addPoint(x, y);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    return polygon;
  };
  const auto notch = box(500122, 5000102, 500310, 5000198), hole = box(500047, 5000227, 500073, 5000253);
  const auto keepsOut = [&](const OGRGeometry& g) { return !g.Intersects(notch.get()) && !g.Intersects(hole.get()); };

  const std::string basins = Out() + "/basins", contours = Out() + "/contours";
  ASSERT_EQ(Run({"watershed", tif, "--crs", "EPSG:32632", "--tolerance", "50", "--out", basins}), 0) << err_;
  const auto watershed = VOQHostOpenPackage(basins + "/watershed.gpkg");
  ASSERT_TRUE(watershed);
  double area = 0.0;
  const std::vector<VOQHostLayerFeature> cells = VOQHostReadLayer(*watershed, "basins");
  EXPECT_FALSE(cells.empty());
  for (const VOQHostLayerFeature& f : cells) {
    EXPECT_TRUE(keepsOut(*f.geometry)) << "basin " << f.fields.at("id");
    area += f.Number("area_m2");
  }
  EXPECT_LE(area, valid * 100.0);
  ASSERT_EQ(Run({"contours", tif, "--crs", "EPSG:32632", "--tolerance", "50", "--step", "1", "--out", contours}), 0)
      << err_;
  const auto map = VOQHostOpenPackage(contours + "/contours.gpkg");
  ASSERT_TRUE(map);
  std::size_t lines = 0;
  for (const char* layer : {"major_contours", "minor_contours"})
    for (const VOQHostLayerFeature& f : VOQHostReadLayer(*map, layer)) {
      EXPECT_TRUE(keepsOut(*f.geometry)) << layer;
      ++lines;
    }
  EXPECT_GT(lines, 0u);
}

TEST_F(HostTerrainInputTest, RastersWithoutATerrainAreRefusedWithTheReason) {
  const int side = 8;
  std::vector<float> none(side * side, kVoid), checkerboard = Heights(side, side), far = Heights(side, side);
  for (int k = 0; k < side * side; ++k)
    if ((k / side + k % side) % 2 == 1) checkerboard[static_cast<std::size_t>(k)] = kVoid;
  struct Case {
    const char* why;
    std::string file;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no valid height", GeoTiff("none.tif", side, side, {500000, 10, 0, 5000080, 0, -10}, "EPSG:32632", none),
       "none.tif holds no valid height"},
      {"valid samples that are never three neighbours",
       GeoTiff("checkerboard.tif", side, side, {500000, 10, 0, 5000080, 0, -10}, "EPSG:32632", checkerboard),
       "no 3 of its valid samples are neighbours in its grid"},
      {"an origin at 1e300 m", GeoTiff("far.tif", side, side, {1e300, 10, 0, 5000080, 0, -10}, "EPSG:32632", far),
       "which is no place on Earth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(Terrain(c.file, "EPSG:32632", "50")), 1);
    EXPECT_THAT(err_, HasSubstr(c.message));
    EXPECT_TRUE(OutIsEmpty());
  }
}

}  // namespace

#endif
