// The demo's sample terrain: scripts/make-sample-relief writes a GeoTIFF in UTM 32N of the
// asked size and cell size, with ridges and valleys in metres, the same bytes every run.
#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "VOQGdalEnvironment.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;

// The script writes into Out(), a subfolder, while its log stays one level up, so a listing of
// Out() shows just what the script itself left there.
class HostSampleReliefTest : public VOQHostTempFolder {
 protected:
  void SetUp() override {
    // Skipping returns before the base SetUp makes a folder; TearDown still runs, finds the
    // folder's name empty and removes nothing.
    if (std::system("command -v gdal_translate >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdal_translate is missing";
    VOQHostTempFolder::SetUp();
    std::filesystem::create_directory(Out());
    VOQGdalEnvironment::Prepare();
  }
  std::string Out() const { return PathOf("out"); }

  // Runs the script with `arguments` (already quoted for the shell); answers its exit status.
  int Run(const std::string& arguments) {
    // Standard error joins standard output in the log, and each run overwrites it, so Log() holds
    // the latest run alone.
    const std::string command = "bash '" + std::string(VOQ_SOURCE_DIR) + "/scripts/make-sample-relief' " +
                                arguments + " >'" + PathOf("log") + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system answers a wait status, not the exit code, which has to be unpacked; a shell
    // ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const { return ReadFile(PathOf("log")); }

  struct Raster {
    int columns = 0, rows = 0;
    double geo[6] = {};
    std::string authority, code;
    std::vector<float> z;
    // Row-major, row 0 the northernmost: with 65 columns, At(2, 3) is z[133]. The cast widens the
    // product before it can overflow an int.
    float At(int row, int column) const { return z[static_cast<std::size_t>(row) * columns + column]; }
  };
  // Reads the whole first band into memory. It returns a value, which rules out the ASSERT macros,
  // so a file that does not open is recorded as a failure and answered with an empty Raster.
  static Raster Open(const std::string& path) {
    Raster r;
    std::unique_ptr<GDALDataset> d(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!d) {
      ADD_FAILURE() << "GDAL cannot open " << path;
      return r;
    }
    EXPECT_STREQ(d->GetDriver()->GetDescription(), "GTiff");
    r.columns = d->GetRasterXSize();
    r.rows = d->GetRasterYSize();
    EXPECT_EQ(d->GetGeoTransform(r.geo), CE_None);
    if (const OGRSpatialReference* srs = d->GetSpatialRef()) {
      // GDAL answers null for a CRS without an authority, and a std::string must not be built from
      // null.
      r.authority = srs->GetAuthorityName(nullptr) ? srs->GetAuthorityName(nullptr) : "";
      r.code = srs->GetAuthorityCode(nullptr) ? srs->GetAuthorityCode(nullptr) : "";
    }
    r.z.resize(static_cast<std::size_t>(r.columns) * r.rows);
    // GDAL converts the samples to float whatever the band's type; the zero spacings mean tightly
    // packed rows, the layout At() counts on.
    EXPECT_EQ(d->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, r.columns, r.rows, r.z.data(), r.columns, r.rows,
                                            GDT_Float32, 0, 0, nullptr),
              CE_None);
    return r;
  }
};

TEST_F(HostSampleReliefTest, WritesTheAskedGridInUtm32NorthWithRidgesAndValleys) {
  const std::string path = Out() + "/relief.tif";
  ASSERT_EQ(Run("--size 65x33 --cell 20 '" + path + "'"), 0) << Log();
  const Raster r = Open(path);
  EXPECT_EQ(r.columns, 65);
  EXPECT_EQ(r.rows, 33);
  EXPECT_EQ(r.authority, "EPSG");
  EXPECT_EQ(r.code, "32632");
  // GDAL's order is west edge, cell width, rotation, north edge, rotation, cell height. The
  // default corner is the south-west one, so the north edge is 5000000 + 33 * 20 = 5000660, and
  // the height is negative as rows run south.
  EXPECT_THAT(r.geo, ElementsAre(500000.0, 20.0, 0.0, 5000000.0 + 33 * 20, 0.0, -20.0))
      << "north-up from the default south-west corner";

  const auto [low, high] = std::minmax_element(r.z.begin(), r.z.end());
  EXPECT_GT(*low, 100.0f) << "heights are metres above sea level";
  EXPECT_LT(*high, 1500.0f) << "heights are metres, not millimetres";
  EXPECT_GT(*high - *low, 300.0f);

  // Across each row (west to east) the ground rises to at least two ridges and falls into
  // at least two valleys, each some tens of metres deep.
  for (int row : {2, 16, 30}) {
    int ridges = 0, valleys = 0;
    // The first and last columns lack a neighbour on one side and cannot count as a ridge or
    // valley.
    for (int c = 1; c + 1 < r.columns; ++c) {
      const float z = r.At(row, c), w = r.At(row, c - 1), e = r.At(row, c + 1);
      // Strict on the west and not on the east, so a flat top counts once: in 1, 2, 2, 1 the first
      // 2 is a ridge and the second is not.
      if (z > w && z >= e) ++ridges;
      if (z < w && z <= e) ++valleys;
    }
    EXPECT_GE(ridges, 2) << "row " << row;
    EXPECT_GE(valleys, 2) << "row " << row;
    float rowLow = r.At(row, 0), rowHigh = rowLow;
    for (int c = 0; c < r.columns; ++c) {
      rowLow = std::min(rowLow, r.At(row, c));
      rowHigh = std::max(rowHigh, r.At(row, c));
    }
    EXPECT_GT(rowHigh - rowLow, 150.0f) << "row " << row;
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(Out())) left.push_back(e.path().filename().string());
  EXPECT_THAT(left, ElementsAre("relief.tif")) << "no work files are left";
}

TEST_F(HostSampleReliefTest, DefaultsAre257CellsOf10MetresAndRunsAreIdentical) {
  ASSERT_EQ(Run("'" + Out() + "/a.tif'"), 0) << Log();
  ASSERT_EQ(Run("'" + Out() + "/b.tif'"), 0) << Log();
  const Raster r = Open(Out() + "/a.tif");
  EXPECT_EQ(r.columns, 257);
  EXPECT_EQ(r.rows, 257);
  EXPECT_EQ(r.geo[1], 10.0);
  EXPECT_EQ(r.geo[5], -10.0);
  // Compared inside EXPECT_TRUE, so that a mismatch does not print two binary files.
  EXPECT_TRUE(ReadFile(Out() + "/a.tif") == ReadFile(Out() + "/b.tif")) << "the relief is deterministic";
}

TEST_F(HostSampleReliefTest, BadArgumentsFailWithoutWritingAnything) {
  const std::string out = "'" + Out() + "/r.tif'";
  const struct {
    const char* why;
    std::string arguments;
  } cases[] = {
      {"a grid of one cell across", "--size 1 " + out},
      {"a size that is not a number", "--size 10xten " + out},
      {"a zero cell", "--cell 0 " + out},
      {"a negative cell", "--cell -5 " + out},
      {"an origin without northing", "--origin 500000 " + out},
      {"an unknown option", "--bogus " + out},
      {"no output", "--size 10"},
      {"two outputs", out + " " + out},
      {"a missing folder", "'" + Out() + "/missing/r.tif'"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Run(c.arguments), 0) << c.why;
    EXPECT_FALSE(Log().empty()) << c.why << ": the script says what was wrong";
  }
  // Checked once after the loop, as all the cases aim at the same folder.
  EXPECT_TRUE(std::filesystem::is_empty(Out()));
}

TEST_F(HostSampleReliefTest, OriginOptionMovesTheGrid) {
  const std::string path = Out() + "/moved.tif";
  ASSERT_EQ(Run("--size 8 --cell 2.5 --origin 612000.5,4800000 '" + path + "'"), 0) << Log();
  const Raster r = Open(path);
  EXPECT_EQ(r.columns, 8);
  EXPECT_EQ(r.rows, 8);
  // The north edge is 4800000 + 8 * 2.5 = 4800020. ElementsAre compares exactly, which works as
  // these values have exact binary forms.
  EXPECT_THAT(r.geo, ElementsAre(612000.5, 2.5, 0.0, 4800020.0, 0.0, -2.5));
}

}  // namespace
