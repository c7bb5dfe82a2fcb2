#pragma once
// A private temporary directory per test, and the small terrain files the reader tests
// write into it: GeoTIFFs through GDAL, SRTM tiles as raw big-endian samples, text files.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VOQTerrainFileFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }
  // Writes `bytes` as the file `name`; answers its path.
  std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::string WriteText(const std::string& name, const std::string& text) const;
  // An SRTM tile of side n whose sample (row, column) is height(row, column), big-endian.
  std::string WriteTile(const std::string& name, int n,
                        const std::function<int(int, int)>& height) const;
  // A Float32 GeoTIFF of `rows` x `columns` in `crs` (empty: none) with the geotransform
  // `g` (none when empty) and the values row by row; `nodata` is set when `hasNodata`.
  std::string WriteGeoTiff(const std::string& name, int rows, int columns, const std::string& crs,
                           const std::vector<double>& g, const std::vector<float>& values,
                           bool hasNodata = false, double nodata = 0.0) const;

 private:
  std::string directory_;
};
