/*
 * Gives each test its own temporary directory and fills it with small terrain files. SetUp makes
 * the directory and registers the GDAL drivers, which WriteGeoTiff later looks up by name, so the
 * writers need SetUp to have run. The writers place files by PathOf under directory_ and return
 * the path for a reader to open; text and tile writers build a byte vector and hand it to
 * WriteBytes. TearDown removes the directory with its contents.
 */
#include "VOQTerrainFileFixture.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

void VOQTerrainFileFixture::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voq-terrain-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer. directory_ is set after the
  // check and stays empty on failure.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  GDALAllRegister();
}

void VOQTerrainFileFixture::TearDown() {
  // The error code overload reports a failed removal here instead of throwing during teardown.
  std::error_code ignored;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

std::string VOQTerrainFileFixture::WriteBytes(const std::string& name,
                                              const std::vector<unsigned char>& bytes) const {
  const std::string path = PathOf(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << path;
  return path;
}

std::string VOQTerrainFileFixture::WriteText(const std::string& name, const std::string& text) const {
  return WriteBytes(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string VOQTerrainFileFixture::WriteTile(const std::string& name, int n,
                                             const std::function<int(int, int)>& height) const {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(n) * n * 2);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // The cast through 16 bits gives two's complement: a height of -2 becomes 0xFFFE and is
      // stored as FF, FE.
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
      bytes.push_back(static_cast<unsigned char>(v >> 8));
      bytes.push_back(static_cast<unsigned char>(v & 0xFF));
    }
  }
  return WriteBytes(name, bytes);
}

std::string VOQTerrainFileFixture::WriteGeoTiff(const std::string& name, int rows, int columns,
                                                const std::string& crs, const std::vector<double>& g,
                                                const std::vector<float>& values, bool hasNodata,
                                                double nodata) const {
  const std::string path = PathOf(name);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  GDALDataset* dataset = driver->Create(path.c_str(), columns, rows, 1, GDT_Float32, nullptr);
  EXPECT_NE(dataset, nullptr);
  // ASSERT macros need a void function, so a failed creation returns by hand.
  if (dataset == nullptr) return path;
  if (g.size() == 6) {
    double transform[6];
    std::copy(g.begin(), g.end(), transform);
    dataset->SetGeoTransform(transform);
  }
  if (!crs.empty()) {
    OGRSpatialReference srs;
    EXPECT_EQ(srs.SetFromUserInput(crs.c_str()), OGRERR_NONE) << crs;
    dataset->SetSpatialRef(&srs);
  }
  GDALRasterBand* band = dataset->GetRasterBand(1);
  if (hasNodata) band->SetNoDataValue(nodata);
  // RasterIO takes a non-const buffer even for writing.
  std::vector<float> copy = values;
  EXPECT_EQ(band->RasterIO(GF_Write, 0, 0, columns, rows, copy.data(), columns, rows, GDT_Float32, 0, 0,
                           nullptr),
            CE_None);
  // Closing flushes the raster to disk, so it must precede any reading of the path.
  GDALClose(GDALDataset::ToHandle(dataset));
  return path;
}
