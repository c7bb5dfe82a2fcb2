#pragma once
// Rasters written and read back with GDAL at test time, small enough for the sanitizers.
#include <gdal_priv.h>

#include <functional>
#include <string>
#include <vector>

// Sample of band b (from 1) at column x and file row y (row 0 at the top).
using VOQSampleOf = std::function<double(int b, int x, int y)>;

class VOQTestRasters {
 public:
  // A raster at `path` through `driver` ("GTiff", "PNG", "MEM" with an empty path, ...):
  // width x height, `bands` bands of `type`, samples value(b, x, y); georeferenced by
  // `geoTransform` (six values) and `crs` (any text GDAL reads) when they are given. Answers
  // the open dataset for "MEM", else null after closing the file.
  static GDALDataset* Write(const std::string& path, const char* driver, int width, int height, int bands,
                            GDALDataType type, const VOQSampleOf& value, const std::vector<double>& geoTransform = {},
                            const char* crs = nullptr);
  // An in-memory raster of byte bands, every sample of band b fill[b - 1], georeferenced by
  // `geoTransform`.
  static GDALDataset* Target(int width, int height, const std::vector<double>& fill,
                             const std::vector<double>& geoTransform);
  // Band b of the dataset (or of the file at `path`) as doubles, file rows from the top.
  static std::vector<double> Read(GDALDataset* dataset, int band);
  static std::vector<double> Read(const std::string& path, int band);
};
