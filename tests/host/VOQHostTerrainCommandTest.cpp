// voq-host terrain end to end: a 33 x 33 GeoTIFF of the sample relief through the module's
// import, terrain surface and deviation analysis, the outputs it writes, and its refusals,
// which leave nothing in the output folder.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "VOQGdalEnvironment.h"
#include "VOQHostPlyReader.h"
#include "VOQHostTempFolder.h"

#ifdef VOQ_HOST_PATH

namespace {

class HostTerrainCommandTest : public VOQHostTempFolder {
 protected:
  void SetUp() override {
    if (std::system("command -v gdal_translate >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdal_translate is missing";
    VOQHostTempFolder::SetUp();
    VOQGdalEnvironment::Prepare();
    const std::string make = "bash '" + std::string(VOQ_SOURCE_DIR) + "/scripts/make-sample-relief' --size 33 '" +
                             Tif() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  std::string Tif() const { return PathOf("relief.tif"); }
  std::string Out() const { return PathOf("out"); }

  // Runs voq-host with `arguments` (quoted for the shell); its exit status, and its
  // standard error in err_.
  int Run(const std::string& arguments) {
    const std::string command =
        std::string("'") + VOQ_HOST_PATH + "' " + arguments + " >'" + PathOf("stdout") + "' 2>'" + PathOf("stderr") + "'";
    const int status = std::system(command.c_str());
    err_ = ReadFile(PathOf("stderr"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The value of "key: value" in the report.
  static std::string ReportValue(const std::string& report, const std::string& key) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    return {};
  }
  bool OutIsEmpty() const {
    return !std::filesystem::exists(Out()) || std::filesystem::is_empty(Out());
  }

  std::string err_;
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

  // A square extent gives a square image of the default width.
  std::unique_ptr<GDALDataset> png(GDALDataset::Open((Out() + "/terrain.png").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  ASSERT_TRUE(png);
  EXPECT_STREQ(png->GetDriver()->GetDescription(), "PNG");
  EXPECT_EQ(png->GetRasterXSize(), 1024);
  EXPECT_EQ(png->GetRasterYSize(), 1024);
  EXPECT_EQ(png->GetRasterCount(), 4);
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
      {"zones", "terrain '" + Tif() + "' --crs EPSG:32632 --zones z.txt" + out, "not supported yet"},
      {"unknown command", "mesh '" + Tif() + "'", "unknown command"},
      {"unreadable file", "terrain '" + PathOf("stdout") + "' --crs EPSG:32632" + out, "import failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NE(Run(c.arguments), 0);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_TRUE(OutIsEmpty());
  }
}

// A second run into the folder of a first fails when it comes to replace the results (a
// folder stands where its report goes): the first run's mesh and image stay as they were,
// and the second run leaves nothing of its own.
TEST_F(HostTerrainCommandTest, AFailedRunKeepsTheResultsOfAnEarlierRun) {
  ASSERT_EQ(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 1000 --out '" + Out() + "'"), 0) << err_;
  const std::string ply = ReadFile(Out() + "/terrain.ply"), png = ReadFile(Out() + "/terrain.png");
  std::filesystem::remove(Out() + "/report.txt");
  std::filesystem::create_directory(Out() + "/report.txt");

  EXPECT_NE(Run("terrain '" + Tif() + "' --crs EPSG:32632 --tolerance 10 --out '" + Out() + "'"), 0);
  EXPECT_NE(err_.find(Out() + "/report.txt"), std::string::npos) << err_;
  EXPECT_TRUE(ReadFile(Out() + "/terrain.ply") == ply) << "the earlier mesh is intact";
  EXPECT_TRUE(ReadFile(Out() + "/terrain.png") == png) << "the earlier image is intact";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Out())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"report.txt", "terrain.ply", "terrain.png"})) << "no staging folder left";
}

TEST_F(HostTerrainCommandTest, AModuleThatCannotBeLoadedIsReported) {
  EXPECT_NE(Run("terrain '" + Tif() + "' --crs EPSG:32632 --module '" + PathOf("none.so") + "' --out '" + Out() + "'"), 0);
  EXPECT_NE(err_.find("cannot load the module library " + PathOf("none.so")), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());

  // The environment's library is taken when no --module is given.
  const std::string missing = PathOf("env.so");
  ASSERT_EQ(setenv("VOQ_MODULE", missing.c_str(), 1), 0);
  const int status = Run("terrain '" + Tif() + "' --crs EPSG:32632 --out '" + Out() + "'");
  unsetenv("VOQ_MODULE");
  EXPECT_NE(status, 0);
  EXPECT_NE(err_.find("cannot load the module library " + missing), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());
}

TEST_F(HostTerrainCommandTest, AnXyzFileIsACloudThatTheSurfaceRefusesWithAHint) {
  ASSERT_EQ(std::system(("gdal_translate -q -of XYZ '" + Tif() + "' '" + PathOf("relief.xyz") + "'").c_str()), 0);
  EXPECT_NE(Run("terrain '" + PathOf("relief.xyz") + "' --crs EPSG:32632 --out '" + Out() + "'"), 0);
  EXPECT_NE(err_.find("imports as a point cloud"), std::string::npos) << err_;
  EXPECT_TRUE(OutIsEmpty());
}

}  // namespace

#endif
