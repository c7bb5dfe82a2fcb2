#pragma once
// Terrain files and images written at test time into a directory of their own (not the process's
// temporary directory, so that they stand for files that documents name): GeoTIFFs written
// by GDAL, SRTM tiles as raw big-endian samples, text files. The directory and what it
// holds go with the object.
#include <functional>
#include <string>
#include <vector>

class VOQTerrainTestFiles {
 public:
  VOQTerrainTestFiles();
  ~VOQTerrainTestFiles();
  VOQTerrainTestFiles(const VOQTerrainTestFiles&) = delete;
  VOQTerrainTestFiles& operator=(const VOQTerrainTestFiles&) = delete;

  const std::string& Directory() const { return directory_; }
  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string WriteText(const std::string& name, const std::string& text) const;
  // An SRTM tile of side n (1201 or 3601 for a real one) whose sample (row, column) is
  // height(row, column).
  std::string WriteTile(const std::string& name, int n, const std::function<int(int, int)>& height) const;
  // A Float32 GeoTIFF of rows x columns in `crs` (any text GDAL reads; empty: none) with the
  // geotransform `g` and the values row by row; nodata set when `hasNodata`.
  std::string WriteGeoTiff(const std::string& name, int rows, int columns, const std::string& crs,
                           const std::vector<double>& g, const std::vector<float>& values, bool hasNodata = false,
                           double nodata = -9999.0) const;
  // An 8-bit image of rows x columns with `bands` bands (1 grey to 4 RGBA) in the format of
  // GDAL driver `driver` ("PNG", "JPEG", "BMP"), whose sample (band, row, column) is
  // value(band, row, column).
  std::string WriteImage(const std::string& name, const char* driver, int rows, int columns, int bands,
                         const std::function<unsigned char(int, int, int)>& value) const;

 private:
  std::string directory_;
};
