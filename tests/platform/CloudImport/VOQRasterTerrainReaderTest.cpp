// Reading GeoTIFF elevation rasters: pixel centres, nodata, thinning, CRS and errors.
#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "VOQRasterTerrainReader.h"
#include "VOQTerrainFileFixture.h"
#include "VOQTerrainReadError.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Both written into the rasters and declared as their nodata value. It is a whole number that a
// float holds exactly, so the tests can compare pixels with it using !=.
constexpr float kNodata = -9999.0f;

// 3 rows x 4 columns of 10 m pixels in UTM 32N, top-left corner (500000, 5000000); the
// value of pixel (r, c) is 10 r + c, pixel (1, 2) is nodata.
class RasterTerrainReaderTest : public VOQTerrainFileFixture {
 protected:
  std::string WriteSmallRaster(const std::string& name = "dem.tif", const std::string& crs = "EPSG:32632") {
    // Row by row from the north, so pixel (r, c) is cell 4 r + c; the nodata pixel (1, 2) is cell
    // 6.
    std::vector<float> values;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) values.push_back(r == 1 && c == 2 ? kNodata : 10.0f * r + c);
    return WriteGeoTiff(name, 3, 4, crs, {500000.0, 10.0, 0.0, 5000000.0, 0.0, -10.0}, values, true, kNodata);
  }

  // Returns the text of the error that reading raises. If the file is read after all, the failure
  // is recorded without stopping the test, and the empty text then fails the caller's substring
  // checks as well.
  static std::string ErrorOf(const std::string& path, std::size_t step = 1) {
    try {
      VOQRasterTerrainReader::Read(path, step);
    } catch (const VOQError& e) {  // the host's traps catch it as a VOQError
      return e.GetMessageText();
    }
    ADD_FAILURE() << path << " was read";
    return {};
  }
};

TEST_F(RasterTerrainReaderTest, SamplesSitAtPixelCentresAndSkipNodata) {
  const VOQTerrainSamples s = VOQRasterTerrainReader::Read(WriteSmallRaster());
  EXPECT_EQ(s.rows, 3u);
  EXPECT_EQ(s.columns, 4u);
  // x, y, z and gridIndex run in parallel, one entry per valid pixel. The 12 pixels less one
  // nodata leave 11, and gridIndex tells which cell each entry came from.
  ASSERT_EQ(s.Count(), 11u);
  EXPECT_THAT(s.gridIndex, ElementsAre(0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11)) << "cell 6 is nodata";
  // The centre of pixel (0, 0) is half a pixel from the corner: 500000 + 5 east and 5000000 - 5
  // north.
  EXPECT_EQ(s.x[0], 500005.0);
  EXPECT_EQ(s.y[0], 4999995.0);
  EXPECT_EQ(s.z[0], 0.0);
  // Sample 6 is pixel (1, 3): centre 35 m east and 15 m south of the corner.
  EXPECT_EQ(s.x[6], 500035.0);
  EXPECT_EQ(s.y[6], 4999985.0);
  EXPECT_EQ(s.z[6], 13.0);
  EXPECT_EQ(s.xMin, 500005.0);
  EXPECT_EQ(s.xMax, 500035.0);
  // The box goes through the outer pixel centres, not the raster's edges: row 2 is centred 25 m
  // south of the corner, while the raster ends at 30 m.
  EXPECT_EQ(s.yMin, 4999975.0);
  EXPECT_EQ(s.yMax, 4999995.0);
  EXPECT_EQ(s.zMin, 0.0);
  EXPECT_EQ(s.zMax, 23.0) << "the nodata value never enters the box";
  EXPECT_EQ(s.crsIdentifier, "EPSG:32632");
  EXPECT_THAT(s.crsWkt, HasSubstr("UTM zone 32N"));
  EXPECT_EQ(s.horizontalUnit, "metre");
  EXPECT_EQ(s.horizontalUnitInMetres, 1.0);
  EXPECT_FALSE(s.hasTileCorner);
}

TEST_F(RasterTerrainReaderTest, StepKeepsEveryKthRowAndColumn) {
  const std::string path = WriteSmallRaster();
  const VOQTerrainSamples s = VOQRasterTerrainReader::Read(path, 2);
  // Both counts round up: 3 rows with step 2 keep rows 0 and 2, and 4 columns keep columns 0 and
  // 2.
  EXPECT_EQ(s.rows, 2u);
  EXPECT_EQ(s.columns, 2u);
  EXPECT_THAT(s.z, ElementsAre(0.0, 2.0, 20.0, 22.0)) << "rows 0, 2 and columns 0, 2";
  // The index counts cells of the thinned grid, not of the file: pixel (2, 2) is cell 10 of the
  // raster but cell 3 here.
  EXPECT_THAT(s.gridIndex, ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(s.x[3], 500025.0);
  EXPECT_EQ(s.y[3], 4999975.0);

  // Step 3 keeps rows 0 and columns 0, 3; pixel (1, 2), the nodata one, is not even visited.
  const VOQTerrainSamples t = VOQRasterTerrainReader::Read(path, 3);
  EXPECT_EQ(t.rows, 1u);
  EXPECT_EQ(t.columns, 2u);
  EXPECT_THAT(t.z, ElementsAre(0.0, 3.0));
}

// Rows are read in bands on several threads and closed up in order: the samples of a taller
// raster with voids scattered over every band (and a band of rows without any valid pixel)
// come out as one reading thread gives them, with their box, whatever the thread count.
TEST_F(RasterTerrainReaderTest, BandsOfRowsGiveTheSamplesInReadingOrder) {
  constexpr int kRows = 97, kColumns = 13;
  std::vector<float> values;
  // Every seventh pixel is void, and rows 40 to 51 entirely so. Since 13 columns are no multiple
  // of 7, the voids shift from row to row.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      values.push_back((r * kColumns + c) % 7 == 3 || (r >= 40 && r < 52) ? kNodata : static_cast<float>(r - c));
  const std::string path = WriteGeoTiff("tall.tif", kRows, kColumns, "EPSG:32632", {0, 1, 0, 0, 0, -1}, values, true, kNodata);
  for (const auto& [step, threads] : {std::pair<std::size_t, std::size_t>{1, 1}, {1, 3}, {1, 0}, {2, 1}, {2, 0}}) {
    SCOPED_TRACE(std::to_string(step) + " step, " + std::to_string(threads) + " threads");
    VOQTerrainSamples::Positions cells;
    VOQTerrainSamples::Values z;
    // Rounded up, as column 0 is always kept: 13 columns give 13 with step 1 and 7 with step 2.
    // Pixel (4, 6) with step 2 is then cell 2 * 7 + 3 = 17.
    const std::size_t columns = (kColumns + step - 1) / step;
    for (std::size_t r = 0, kept = 0; r < kRows; r += step, ++kept)
      for (std::size_t c = 0, column = 0; c < kColumns; c += step, ++column)
        if (values[r * kColumns + c] != kNodata) {
          cells.push_back(kept * columns + column);
          z.push_back(values[r * kColumns + c]);
        }
    const VOQTerrainSamples s = VOQRasterTerrainReader::Read(path, step, threads);
    EXPECT_EQ(s.gridIndex, cells);
    EXPECT_EQ(s.z, z);
    ASSERT_EQ(s.x.size(), z.size());
    // Cells and heights are checked against the loops above; the positions are checked against a
    // run with one thread, then pinned to known values at the ends.
    const VOQTerrainSamples one = VOQRasterTerrainReader::Read(path, step, 1);
    EXPECT_EQ(s.x, one.x);
    EXPECT_EQ(s.y, one.y);
    EXPECT_EQ(s.x[0], 0.5);
    // The integer division finds the last row kept: 96 for step 1 and for step 2, whose centre
    // lies at -96.5.
    EXPECT_EQ(s.y.back(), -(static_cast<double>((kRows - 1) / step * step) + 0.5));
    EXPECT_EQ(s.zMin, *std::min_element(z.begin(), z.end()));
    EXPECT_EQ(s.zMax, *std::max_element(z.begin(), z.end()));
    EXPECT_EQ(s.yMax, -0.5);
  }
}

TEST_F(RasterTerrainReaderTest, CompoundAndMissingSystems) {
  EXPECT_EQ(VOQRasterTerrainReader::Read(WriteSmallRaster("compound.tif", "EPSG:2154+5720")).crsIdentifier,
            "EPSG:2154+5720");
  // An empty name writes the raster without a reference system, and both descriptions of the
  // system must come back empty.
  const VOQTerrainSamples none = VOQRasterTerrainReader::Read(WriteSmallRaster("nocrs.tif", ""));
  EXPECT_EQ(none.crsIdentifier, "");
  EXPECT_EQ(none.crsWkt, "");
  EXPECT_EQ(none.Count(), 11u) << "a raster without CRS still has positions";
}

TEST_F(RasterTerrainReaderTest, BandScaleAndOffsetGiveTheElevation) {
  const std::string path = WriteSmallRaster();
  {
    // The file is reopened for update to add the scale, offset and unit. It must be closed before
    // the reader opens it, because GDAL may hold changes back until then.
    GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE);
    ASSERT_NE(dataset, nullptr);
    dataset->GetRasterBand(1)->SetScale(0.5);
    dataset->GetRasterBand(1)->SetOffset(100.0);
    dataset->GetRasterBand(1)->SetUnitType("ft");
    GDALClose(GDALDataset::ToHandle(dataset));
  }
  const VOQTerrainSamples s = VOQRasterTerrainReader::Read(path);
  ASSERT_EQ(s.Count(), 11u) << "nodata is tested on the stored value, before scaling";
  // The stored 13 becomes 13 * 0.5 + 100. The nodata value would become -4899.5 by the same rule,
  // so testing for it after scaling would let the void through as a sample.
  EXPECT_EQ(s.z[6], 106.5);
  EXPECT_EQ(s.verticalUnit, "ft");
}

TEST_F(RasterTerrainReaderTest, UnreadableFilesCarryGdalsMessage) {
  // Each message must hold both the reason and the path, so that a user with several files can
  // tell which one failed. The /vsicurl/ prefix is GDAL's way of reading over HTTP.
  struct Case {
    std::string path;
    const char* expected;
    const char* why;
  } cases[] = {
      {WriteText("garbage.tif", "this is no TIFF at all\n"), "not recognized as a supported file format",
       "GDAL cannot open it"},
      {PathOf("missing.tif"), "No such file or directory", "no file"},
      {WriteGeoTiff("plain.tif", 2, 2, "", {}, {1, 2, 3, 4}), "no georeferencing",
       "pixels without a geotransform have no position"},
      {"/vsicurl/http://127.0.0.1:9/dem.tif", "not a local file", "never read over the network"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.path);
    EXPECT_THAT(message, HasSubstr(c.expected)) << c.why;
    EXPECT_THAT(message, HasSubstr(c.path)) << c.why;
  }
}

TEST_F(RasterTerrainReaderTest, TruncatedDataFailsWithTheDriversText) {
  std::vector<float> values(200 * 200, 2.0f);
  const std::string path = WriteGeoTiff("cut.tif", 200, 200, "EPSG:32632", {0, 1, 0, 0, 0, -1}, values);
  // Half the file is cut away. The expected text names the libtiff function that reads a strip, so
  // the error comes from reading pixels and not from opening the file.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  EXPECT_THAT(ErrorOf(path), HasSubstr("TIFFReadEncodedStrip"));
}

TEST_F(RasterTerrainReaderTest, StepZeroIsRefused) {
  // A step of 0 would never move on to another row; the raster itself is good, so the step is the
  // sole cause of the error.
  EXPECT_THAT(ErrorOf(WriteSmallRaster(), 0), HasSubstr("step"));
}

}  // namespace
