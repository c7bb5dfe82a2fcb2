// The host's pixel images: files read through GDAL into bottom-up rows, band counts and
// sample widths, sub-images, and files written back upright.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "VOQGdalEnvironment.h"
#include "VOQPixelImage.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

// Deleter for ImagePtr: it gives the reference back through Release instead of deleting the image,
// so a test that leaves early at a failed ASSERT still lets go of its image.
struct Released {
  void operator()(VOQPixelImage* image) const {
    if (image) image->Release();
  }
};
using ImagePtr = std::unique_ptr<VOQPixelImage, Released>;

// Writes a width x height raster of `bands` bands of `type` whose sample of band b at file
// column x, file row y (row 0 at the top) is value(b, x, y), with `driver` ("PNG" or "GTiff").
std::string WriteRaster(const char* name, const char* driver, int width, int height, int bands, GDALDataType type,
                        const std::function<int(int, int, int)>& value) {
  // Has to come before the driver lookups, whose results are used at once.
  VOQGdalEnvironment::Prepare();
  const std::string path = VOQSysTemporaryDirectory::MakeFile(name);
  // The raster is built in a MEM dataset and then copied, because GDAL's PNG driver can write
  // through CreateCopy but has no Create for filling bands in place.
  GDALDataset* memory = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", width, height, bands, type, nullptr);
  // GDAL counts bands from 1 but columns and rows from 0, so value() gets b = 1 for the first
  // band.
  for (int b = 1; b <= bands; ++b)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Passed as a double, the sample is converted by RasterIO to the band's own type, so one
        // path serves Byte, UInt16 and Float32. The value must fit that type: in a Byte band 300
        // would be clamped to 255.
        double v = value(b, x, y);
        EXPECT_EQ(memory->GetRasterBand(b)->RasterIO(GF_Write, x, y, 1, 1, &v, 1, 1, GDT_Float64, 0, 0, nullptr), CE_None);
      }
  GDALDataset* file =
      GetGDALDriverManager()->GetDriverByName(driver)->CreateCopy(path.c_str(), memory, FALSE, nullptr, nullptr, nullptr);
  // Closing flushes the file to disk, so the caller can open the path as soon as it is returned.
  // The source dataset is closed after the copy that reads from it.
  GDALClose(file);
  GDALClose(memory);
  return path;
}

// Byte k of pixel (x, y) of the image (y counted bottom-up).
int At(const VOQPixelImage& image, int x, int y, int k) {
  int w = 0, h = 0;
  image.GetSize(w, h);
  // Rows are packed without padding. In an RGB image 5 wide, byte 1 of pixel (2, 1) is at (1 * 5 +
  // 2) * 3 + 1 = 22. Nothing is range-checked, so x, y and k must lie inside the image.
  return image.GetPixels()[(static_cast<std::size_t>(y) * w + x) * image.GetBytesPerPixel() + k];
}

// A distinct byte for each band, column and row.
int Pattern(int b, int x, int y) { return (b * 60 + x * 7 + y * 13) % 256; }

// Width and height differ so that swapping them would show. For image pixel (0, 0), byte 0 must be
// Pattern(1, 0, 3) = 60 + 39 = 99, a sample of the file's bottom row.
TEST(PixelImage, APngIsReadBottomUp) {
  const std::string path = WriteRaster("rgb.png", "PNG", 5, 4, 3, GDT_Byte, Pattern);
  ImagePtr image(VOQPixelImage::CreateFromFile(path.c_str()));
  ASSERT_TRUE(image);
  int w = 0, h = 0;
  image->GetSize(w, h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(image->GetFormat(), VOQPixelImage::Format::RGB);
  // The file's first row (its top) is the image's last row.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(At(*image, x, y, k), Pattern(k + 1, x, 3 - y)) << x << " " << y;
}

// One or three bands give RGB, two or four give RGBA; with one or two, the grey sample fills all
// three colours.
TEST(PixelImage, BandCountsAndSampleWidths) {
  struct Case {
    const char* why;
    int bands;
    GDALDataType type;
    VOQPixelImage::Format format;
    // Expected bytes of the image's pixel (0, 0) (the file's lower-left pixel).
    std::vector<int> first;
  };
  // Sample of band b at file pixel (0, 1) of a 2 x 2 raster: 10 b, or 10 b x 256 + 7 for
  // 16-bit samples, whose high byte is kept.
  const Case cases[] = {
      {"grey repeats into red, green and blue", 1, GDT_Byte, VOQPixelImage::Format::RGB, {10, 10, 10}},
      {"grey and alpha", 2, GDT_Byte, VOQPixelImage::Format::RGBA, {10, 10, 10, 20}},
      {"RGB", 3, GDT_Byte, VOQPixelImage::Format::RGB, {10, 20, 30}},
      {"RGBA", 4, GDT_Byte, VOQPixelImage::Format::RGBA, {10, 20, 30, 40}},
      {"16-bit RGB keeps the high byte", 3, GDT_UInt16, VOQPixelImage::Format::RGB, {10, 20, 30}},
      {"16-bit grey and alpha", 2, GDT_UInt16, VOQPixelImage::Format::RGBA, {10, 10, 10, 20}},
  };
  for (const Case& c : cases) {
    const bool wide = c.type == GDT_UInt16;
    const std::string path = WriteRaster("bands.tif", "GTiff", 2, 2, c.bands, c.type, [&](int b, int x, int y) {
      // Just the lower-left file pixel carries the expected values and the other three hold 1, so
      // a missing flip or a wrong column reads 1. For band 1 the wide sample is 10 * 256 + 7 =
      // 2567: its high byte is 10, and a reader taking the low byte would give 7.
      const int v = x == 0 && y == 1 ? 10 * b : 1;
      return wide ? v * 256 + 7 : v;
    });
    ImagePtr image(VOQPixelImage::CreateFromFile(path.c_str()));
    ASSERT_TRUE(image) << c.why;
    EXPECT_EQ(image->GetFormat(), c.format) << c.why;
    for (std::size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ(At(*image, 0, 0, int(k)), c.first[k]) << c.why;
    // Each case asks for the same file name, so the file goes before the next round.
    VOQSysTemporaryDirectory::Remove(path);
  }
}

TEST(PixelImage, APaletteIsExpanded) {
  // Built by hand rather than with WriteRaster, because the colour table has to be on the band
  // before the copy is made.
  VOQGdalEnvironment::Prepare();
  const std::string path = VOQSysTemporaryDirectory::MakeFile("palette.png");
  GDALDataset* memory = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", 2, 1, 1, GDT_Byte, nullptr);
  GDALColorTable table;
  // The fields are red, green, blue and alpha. The entry with alpha 0 is why RGBA is expected
  // below, and its colour 1, 2, 3 has to survive although it is fully transparent.
  const GDALColorEntry red = {200, 10, 20, 255}, clear = {1, 2, 3, 0};
  table.SetColorEntry(0, &red);
  table.SetColorEntry(1, &clear);
  memory->GetRasterBand(1)->SetColorTable(&table);
  std::uint8_t indices[2] = {0, 1};
  EXPECT_EQ(memory->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 2, 1, indices, 2, 1, GDT_Byte, 0, 0, nullptr), CE_None);
  GDALClose(GetGDALDriverManager()->GetDriverByName("PNG")->CreateCopy(path.c_str(), memory, FALSE, nullptr, nullptr,
                                                                      nullptr));
  GDALClose(memory);
  ImagePtr image(VOQPixelImage::CreateFromFile(path.c_str()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetFormat(), VOQPixelImage::Format::RGBA);
  // With a single row, bottom-up and top-down order are the same, so the bytes can be compared
  // straight from the start of the buffer.
  const int expected[8] = {200, 10, 20, 255, 1, 2, 3, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(image->GetPixels()[i], expected[i]) << i;
}

// A refusal shows as a null image. The first two files are GeoTIFFs because PNG can hold neither
// five bands nor floating samples.
TEST(PixelImage, WhatItDoesNotRead) {
  const std::string five = WriteRaster("five.tif", "GTiff", 2, 2, 5, GDT_Byte, Pattern);
  EXPECT_FALSE(VOQPixelImage::CreateFromFile(five.c_str())) << "more than 4 bands";
  const std::string floats = WriteRaster("float.tif", "GTiff", 2, 2, 3, GDT_Float32, Pattern);
  EXPECT_FALSE(VOQPixelImage::CreateFromFile(floats.c_str())) << "floating samples";
  const std::string text = VOQSysTemporaryDirectory::MakeFile("not-an-image.png");
  EXPECT_FALSE(VOQPixelImage::CreateFromFile(text.c_str())) << "an empty file";
  EXPECT_FALSE(VOQPixelImage::CreateFromFile("/nonexistent/x.png"));
  // GDAL takes the /vsicurl/ prefix as a request to read over HTTP.
  EXPECT_FALSE(VOQPixelImage::CreateFromFile("/vsicurl/http://localhost/x.png")) << "never the network";
  // An ordinary three-band PNG, so the refusal that follows comes from the arguments and not from
  // the file.
  const std::string rgb = WriteRaster("rgb.png", "PNG", 2, 2, 3, GDT_Byte, Pattern);
  EXPECT_FALSE(VOQPixelImage::CreateFromFile(rgb.c_str(), 1, 0)) << "read-only images are not offered";
}

TEST(PixelImage, MadeOverABufferOfTheRightSize) {
  // The buffer must hold exactly width * height * bytes per pixel: 2 * 2 * 3 = 12 here, and 11 is
  // one short. A zero width is refused even though the empty buffer would match its size.
  EXPECT_FALSE(VOQPixelImage::Create(VOQPixelImage::Format::RGB, 2, 2, std::vector<std::uint8_t>(11)));
  EXPECT_FALSE(VOQPixelImage::Create(VOQPixelImage::Format::RGBA, 0, 2, {}));
  ImagePtr image(VOQPixelImage::Create(VOQPixelImage::Format::RGBA, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetBytesPerPixel(), 4);
  EXPECT_EQ(At(*image, 1, 0, 3), 8);
}

TEST(PixelImage, SubImagesAreCopiesInBottomUpRows) {
  // Pixel (x, y) holds (x, y, 100 + x + 10 y).
  std::vector<std::uint8_t> pixels;
  // Rows form the outer loop, so the bytes are appended in the order the image stores them. The
  // largest value, 100 + 4 + 30 = 134, fits in a byte.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(100 + x + 10 * y)});
  ImagePtr image(VOQPixelImage::Create(VOQPixelImage::Format::RGB, 5, 4, pixels));
  ASSERT_TRUE(image);
  // The second corner is exclusive: columns 1 to 3 and rows 2 to 3 give a 3 x 2 image whose pixel
  // (0, 0) is the source's (1, 2).
  ImagePtr sub(image->CreateSubImage(1, 2, 4, 4));
  ASSERT_TRUE(sub);
  int w = 0, h = 0;
  sub->GetSize(w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(At(*sub, x, y, 0), x + 1);
      EXPECT_EQ(At(*sub, x, y, 1), y + 2);
    }
  // A copy: changing the sub-image leaves the image alone.
  sub->GetPixels()[0] = 99;
  EXPECT_EQ(At(*image, 1, 2, 0), 1);

  // In order: a negative x, a negative y, no width, no height, an end past the 5 columns and an
  // end past the 4 rows. An end equal to the size is allowed, as the whole-image window shows.
  struct Window {
    int x, y, x2, y2;
  } refused[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {2, 0, 2, 2}, {0, 3, 2, 3}, {0, 0, 6, 2}, {0, 0, 2, 5}};
  for (const Window& r : refused) EXPECT_FALSE(image->CreateSubImage(r.x, r.y, r.x2, r.y2)) << r.x << r.y << r.x2 << r.y2;
  ImagePtr whole(image->CreateSubImage(0, 0, 5, 4));
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::vector<std::uint8_t>(whole->GetPixels(), whole->GetPixels() + pixels.size()), pixels);

  // Reverses the rows in place. Byte 1 holds the original row number, so row 0 now reads 3 and row
  // 3 reads 0.
  image->InvertLineProgression();
  EXPECT_EQ(At(*image, 2, 0, 1), 3);
  EXPECT_EQ(At(*image, 2, 3, 1), 0);
}

TEST(PixelImage, WrittenBackIdentical) {
  for (const char* format : {"PNG", "TIFF"}) {
    const bool png = std::string(format) == "PNG";
    // GDAL calls its TIFF driver GTiff, while WriteToFile takes the name TIFF, hence the separate
    // choice of driver here.
    const std::string source = WriteRaster(png ? "source.png" : "source.tif", png ? "PNG" : "GTiff", 6, 3, 4, GDT_Byte,
                                           Pattern);
    ImagePtr image(VOQPixelImage::CreateFromFile(source.c_str()));
    ASSERT_TRUE(image) << format;
    const std::string copy = VOQSysTemporaryDirectory::MakeFile(png ? "copy.png" : "copy.tif");
    ASSERT_EQ(image->WriteToFile(format, copy.c_str()), S_OK) << format;
    ImagePtr back(VOQPixelImage::CreateFromFile(copy.c_str()));
    ASSERT_TRUE(back) << format;
    EXPECT_EQ(back->GetFormat(), VOQPixelImage::Format::RGBA);
    const std::size_t n = 6 * 3 * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(back->GetPixels(), back->GetPixels() + n),
              std::vector<std::uint8_t>(image->GetPixels(), image->GetPixels() + n))
        << format;
    // Upright in the file: its first row is the image's last.
    GDALDataset* file = GDALDataset::Open(copy.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    ASSERT_TRUE(file);
    std::uint8_t topLeft = 0;
    EXPECT_EQ(file->GetRasterBand(2)->RasterIO(GF_Read, 0, 0, 1, 1, &topLeft, 1, 1, GDT_Byte, 0, 0, nullptr), CE_None);
    GDALClose(file);
    // Band 2 at the top left is 2 * 60 = 120. Written upside down, the file would give Pattern(2,
    // 0, 2) = 146 instead.
    EXPECT_EQ(topLeft, Pattern(2, 0, 0)) << format;
  }
  ImagePtr image(VOQPixelImage::Create(VOQPixelImage::Format::RGB, 1, 1, {1, 2, 3}));
  // An unsupported format or an empty path is reported as a bad argument; a well-formed request
  // whose file cannot be created gives E_FAIL.
  EXPECT_EQ(image->WriteToFile("JPEG", "/tmp/x.jpg"), E_INVALIDARG);
  EXPECT_EQ(image->WriteToFile("PNG", ""), E_INVALIDARG);
  EXPECT_EQ(image->WriteToFile("PNG", "/nonexistent/dir/x.png"), E_FAIL);
}

}  // namespace
