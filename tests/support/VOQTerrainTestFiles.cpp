/*
 * Makes a uniquely named directory and fills it with small input files whose contents the caller
 * dictates. Each writer resolves its name through PathOf, writes the file and returns the full
 * path, so the result can go straight to the code under test. The GDAL writers depend on the
 * drivers registered by the constructor and report a failed creation or write as a runtime_error.
 * WriteTile only encodes samples and leaves the writing to WriteText.
 */
#include "VOQTerrainTestFiles.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

VOQTerrainTestFiles::VOQTerrainTestFiles() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voq-files-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string and names the
  // real directory only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no directory for the test files");
  directory_ = pattern;
  GDALAllRegister();
}

VOQTerrainTestFiles::~VOQTerrainTestFiles() {
  // With an error code, remove_all does not throw on a file system error; an exception leaving a
  // destructor would end the test process.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string VOQTerrainTestFiles::WriteText(const std::string& name, const std::string& text) const {
  const std::string path = PathOf(name);
  // Binary mode keeps WriteTile's bytes unchanged, and the temporary stream closes at the end of
  // the statement, before the path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string VOQTerrainTestFiles::WriteTile(const std::string& name, int n,
                                           const std::function<int(int, int)>& height) const {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(n) * n * 2);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // The unsigned step gives the two's complement bits to split, high byte first: -2 becomes
      // 0xFFFE and is stored as FF FE, 258 as 01 02.
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
      bytes.push_back(static_cast<char>(v >> 8));
      bytes.push_back(static_cast<char>(v & 0xFF));
    }
  return WriteText(name, bytes);
}

std::string VOQTerrainTestFiles::WriteGeoTiff(const std::string& name, int rows, int columns, const std::string& crs,
                                              const std::vector<double>& g, const std::vector<float>& values,
                                              bool hasNodata, double nodata) const {
  const std::string path = PathOf(name);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  GDALDataset* dataset = driver->Create(path.c_str(), columns, rows, 1, GDT_Float32, nullptr);
  if (!dataset) throw std::runtime_error("GDAL cannot write " + path);
  double transform[6] = {g.at(0), g.at(1), g.at(2), g.at(3), g.at(4), g.at(5)};
  dataset->SetGeoTransform(transform);
  if (!crs.empty()) {
    OGRSpatialReference srs;
    srs.SetFromUserInput(crs.c_str());
    dataset->SetSpatialRef(&srs);
  }
  GDALRasterBand* band = dataset->GetRasterBand(1);
  if (hasNodata) band->SetNoDataValue(nodata);
  // RasterIO takes a non-const buffer even when writing, hence the copy; it must hold at least
  // rows x columns values.
  std::vector<float> copy = values;
  const CPLErr written =
      band->RasterIO(GF_Write, 0, 0, columns, rows, copy.data(), columns, rows, GDT_Float32, 0, 0, nullptr);
  // Closing flushes the file, and doing it before the check releases the dataset on failure too.
  GDALClose(GDALDataset::ToHandle(dataset));
  if (written != CE_None) throw std::runtime_error("GDAL cannot write the values of " + path);
  return path;
}

std::string VOQTerrainTestFiles::WriteImage(const std::string& name, const char* driverName, int rows, int columns,
                                            int bands, const std::function<unsigned char(int, int, int)>& value) const {
  const std::string path = PathOf(name);
  // The image formats cannot be written band by band: the image is made in memory first.
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  GDALDataset* made = memory ? memory->Create("", columns, rows, bands, GDT_Byte, nullptr) : nullptr;
  if (!made || !driver) throw std::runtime_error("GDAL cannot make " + path);
  std::vector<unsigned char> samples(static_cast<std::size_t>(rows) * columns);
  CPLErr written = CE_None;
  for (int b = 1; b <= bands && written == CE_None; ++b) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) samples[static_cast<std::size_t>(r) * columns + c] = value(b, r, c);
    written = made->GetRasterBand(b)->RasterIO(GF_Write, 0, 0, columns, rows, samples.data(), columns, rows, GDT_Byte,
                                               0, 0, nullptr);
  }
  // A failed band write leaves copy null, so the single check below covers both failures, after
  // the memory dataset is closed.
  GDALDataset* copy = written == CE_None ? driver->CreateCopy(path.c_str(), made, FALSE, nullptr, nullptr, nullptr)
                                         : nullptr;
  GDALClose(GDALDataset::ToHandle(made));
  if (!copy) throw std::runtime_error("GDAL cannot write " + path);
  GDALClose(GDALDataset::ToHandle(copy));
  return path;
}
