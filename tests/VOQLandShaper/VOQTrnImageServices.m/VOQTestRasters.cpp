/*
 * Builds small rasters for tests from a function of band, column and row, and reads bands back as
 * doubles. A raster is first filled in memory, then either handed to the caller, who must close
 * it, or copied to a file by the wanted driver and closed. Failures are recorded as test failures.
 */
#include "VOQTestRasters.h"

#include <gtest/gtest.h>

#include "VOQGdalEnvironment.h"

GDALDataset* VOQTestRasters::Write(const std::string& path, const char* driver, int width, int height, int bands,
                                   GDALDataType type, const VOQSampleOf& value,
                                   const std::vector<double>& geoTransform, const char* crs) {
  VOQGdalEnvironment::Prepare();
  // Formats such as PNG and JPEG can only be written by CreateCopy, so the samples go into an
  // in-memory dataset first.
  GDALDataset* memory = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", width, height, bands, type, nullptr);
  std::vector<double> row(static_cast<std::size_t>(width));
  for (int b = 1; b <= bands; ++b)
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = value(b, x, y);
      // GDAL converts the doubles to the band's type, rounding and clamping for bytes.
      EXPECT_EQ(memory->GetRasterBand(b)->RasterIO(GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Float64, 0, 0,
                                                   nullptr),
                CE_None);
    }
  if (geoTransform.size() == 6) memory->SetGeoTransform(const_cast<double*>(geoTransform.data()));
  if (crs) memory->SetProjection(crs);
  if (std::string(driver) == "MEM") return memory;
  GDALDataset* file = GetGDALDriverManager()->GetDriverByName(driver)->CreateCopy(path.c_str(), memory, FALSE, nullptr,
                                                                                 nullptr, nullptr);
  EXPECT_TRUE(file) << path;
  // Closing flushes the file, so it can be read once this function returns.
  GDALClose(file);
  GDALClose(memory);
  return nullptr;
}

GDALDataset* VOQTestRasters::Target(int width, int height, const std::vector<double>& fill,
                                    const std::vector<double>& geoTransform) {
  // The number of fill values sets the number of bands.
  return Write("", "MEM", width, height, static_cast<int>(fill.size()), GDT_Byte,
               [&](int b, int, int) { return fill[static_cast<std::size_t>(b - 1)]; }, geoTransform);
}

std::vector<double> VOQTestRasters::Read(GDALDataset* dataset, int band) {
  const int w = dataset->GetRasterXSize(), h = dataset->GetRasterYSize();
  std::vector<double> values(static_cast<std::size_t>(w) * h);
  EXPECT_EQ(dataset->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, w, h, values.data(), w, h, GDT_Float64, 0, 0,
                                                   nullptr),
            CE_None);
  // The sample at column x and row y is at index y * w + x.
  return values;
}

std::vector<double> VOQTestRasters::Read(const std::string& path, int band) {
  GDALDataset* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
  if (!dataset) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::vector<double> values = Read(dataset, band);
  GDALClose(dataset);
  return values;
}
