/*
 * Moves pictures between raster files and memory, where pixels are 8-bit, interleaved, 3 or 4
 * channels wide and tightly packed by rows. Loading checks the band layout, reads the samples
 * top-down, expands a palette if there is one, and flips the rows so that the bottom one comes
 * first. Writing takes the stored rows in reverse, so a loaded picture keeps its orientation when
 * saved. The factories validate their input and return null on refusal, because the constructor
 * checks nothing.
 */
#include "VOQPixelImage.h"

#include <gdal_priv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"

VOQImplementClass(VOQPixelImage, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

// GDAL datasets are released with GDALClose, so every early return closes the file.
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// The enum value doubles as the number of bytes per pixel, and a height of 1 gives the length of
// one row. Each factor is widened first so that large pictures do not overflow int.
std::size_t ByteCount(VOQPixelImage::Format format, int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(format);
}

// Reverses the order of `height` rows of `rowBytes` bytes each.
void FlipRows(std::uint8_t* data, int height, std::size_t rowBytes) {
  std::vector<std::uint8_t> row(rowBytes);
  // With an odd height the middle row stays put: for 3 rows only rows 0 and 2 are swapped.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = data + static_cast<std::size_t>(top) * rowBytes;
    std::uint8_t* b = data + static_cast<std::size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

// Reads the dataset's bands `bandMap` (one entry per channel; a band may repeat) into
// `pixels`, pixel-interleaved, file rows top-down. Unsigned 16-bit samples keep their high
// byte. False when GDAL fails.
bool ReadChannels(GDALDataset& dataset, GDALDataType type, const std::vector<int>& bandMap,
                  std::vector<std::uint8_t>& pixels) {
  const int w = dataset.GetRasterXSize(), h = dataset.GetRasterYSize();
  const int channels = static_cast<int>(bandMap.size());
  // Spacings are in bytes: 3 channels and a width of 10 give 3 between pixels and 30 between rows.
  const GSpacing pixelSpace = channels, lineSpace = static_cast<GSpacing>(channels) * w;
  if (type == GDT_Byte)
    return dataset.RasterIO(GF_Read, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, channels,
                            const_cast<int*>(bandMap.data()), pixelSpace, lineSpace, 1, nullptr) == CE_None;
  // Holds one 16-bit sample per output byte, hence the doubled spacings below. The allocation may
  // throw, which CreateFromFile catches.
  std::vector<std::uint16_t> wide(pixels.size());
  if (dataset.RasterIO(GF_Read, 0, 0, w, h, wide.data(), w, h, GDT_UInt16, channels, const_cast<int*>(bandMap.data()),
                       2 * pixelSpace, 2 * lineSpace, 2, nullptr) != CE_None)
    return false;
  // Truncates rather than rounds: 65535 becomes 255 and 255 becomes 0.
  std::transform(wide.begin(), wide.end(), pixels.begin(), [](std::uint16_t v) { return std::uint8_t(v >> 8); });
  return true;
}

// Expands the indices of a one-band paletted raster (`pixels`, one byte per pixel on entry)
// into RGBA through its colour table. Indices outside the table become transparent black.
std::vector<std::uint8_t> ExpandPalette(const std::vector<std::uint8_t>& indices, const GDALColorTable& table) {
  // The zero fill is what leaves skipped indices transparent black.
  std::vector<std::uint8_t> rgba(indices.size() * 4, 0);
  const int entries = table.GetColorEntryCount();
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= entries) continue;
    GDALColorEntry c;
    table.GetColorEntryAsRGB(indices[i], &c);
    std::uint8_t* p = rgba.data() + 4 * i;
    p[0] = static_cast<std::uint8_t>(c.c1);
    p[1] = static_cast<std::uint8_t>(c.c2);
    p[2] = static_cast<std::uint8_t>(c.c3);
    p[3] = static_cast<std::uint8_t>(c.c4);
  }
  return rgba;
}

}  // namespace

VOQPixelImage::VOQPixelImage(Format format, int width, int height, std::vector<std::uint8_t> pixels)
    : format_(format), width_(width), height_(height), pixels_(std::move(pixels)) {}

VOQPixelImage* VOQPixelImage::Create(Format format, int width, int height, std::vector<std::uint8_t> pixels) {
  if (format != Format::RGB && format != Format::RGBA) return nullptr;
  // The dimensions are tested first, since a negative one would turn into a huge unsigned count.
  // The size must match exactly: 2 x 2 RGB needs 12 bytes.
  if (width < 1 || height < 1 || pixels.size() != ByteCount(format, width, height)) return nullptr;
  return new VOQPixelImage(format, width, height, std::move(pixels));
}

VOQPixelImage* VOQPixelImage::CreateFromFile(const VOQString& path, int readOnlyState, int option) {
  if (readOnlyState != 0 || option != 0 || path.IsNull()) return nullptr;
  if (!VOQGdalEnvironment::IsLocalPath(path.ConvertToChar())) return nullptr;
  VOQGdalEnvironment::Prepare();
  // Declared before the dataset, so it is still alive when the dataset closes.
  VOQGdalErrorCapture quiet;
  DatasetPtr dataset(
      GDALDataset::Open(path.ConvertToChar(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!dataset) return nullptr;
  const int bands = dataset->GetRasterCount();
  const int w = dataset->GetRasterXSize(), h = dataset->GetRasterYSize();
  // The band count indexes kBandMaps below, so it must stay within 1 to 4.
  if (bands < 1 || bands > 4 || w < 1 || h < 1) return nullptr;
  const GDALDataType type = dataset->GetRasterBand(1)->GetRasterDataType();
  if (type != GDT_Byte && type != GDT_UInt16) return nullptr;
  // ReadChannels reads all bands with a single sample type, so mixed types are refused.
  for (int b = 2; b <= bands; ++b)
    if (dataset->GetRasterBand(b)->GetRasterDataType() != type) return nullptr;

  // The table belongs to the dataset and is usable only while that is open.
  const GDALColorTable* palette =
      bands == 1 && type == GDT_Byte ? dataset->GetRasterBand(1)->GetColorTable() : nullptr;
  // Grey is repeated into red, green and blue; with two bands the second becomes alpha.
  static const std::array<std::vector<int>, 4> kBandMaps = {
      std::vector<int>{1, 1, 1}, std::vector<int>{1, 1, 1, 2}, std::vector<int>{1, 2, 3}, std::vector<int>{1, 2, 3, 4}};
  // A paletted raster is read as one index per pixel, yet its final format is RGBA.
  const std::vector<int> bandMap = palette ? std::vector<int>{1} : kBandMaps[bands - 1];
  const Format format = palette || bandMap.size() == 4 ? Format::RGBA : Format::RGB;

  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(w) * h * bandMap.size());
    if (!ReadChannels(*dataset, type, bandMap, pixels)) return nullptr;
    if (palette) pixels = ExpandPalette(pixels, *palette);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Must follow the palette expansion, because the row length is that of the final format.
  FlipRows(pixels.data(), h, ByteCount(format, w, 1));
  return new VOQPixelImage(format, w, h, std::move(pixels));
}

// The upper bounds are exclusive: x = 1 and x2 = 3 give two columns. Row y counts in storage
// order.
VOQPixelImage* VOQPixelImage::CreateSubImage(int x, int y, int x2, int y2) const {
  if (x < 0 || y < 0 || x >= x2 || y >= y2 || x2 > width_ || y2 > height_) return nullptr;
  const int w = x2 - x, h = y2 - y;
  const std::size_t bpp = static_cast<std::size_t>(format_);
  std::vector<std::uint8_t> pixels(ByteCount(format_, w, h));
  for (int row = 0; row < h; ++row)
    std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * bpp,
                pixels_.data() + (static_cast<std::size_t>(y + row) * width_ + x) * bpp, w * bpp);
  return new VOQPixelImage(format_, w, h, std::move(pixels));
}

// Works in place; WriteToFile still puts the last stored row on top, so this also flips a picture
// written afterwards.
void VOQPixelImage::InvertLineProgression() { FlipRows(pixels_.data(), height_, ByteCount(format_, width_, 1)); }

HRESULT VOQPixelImage::WriteToFile(const VOQString& format, const VOQString& path) const {
  const bool tiff = format == "TIFF", png = format == "PNG";
  if ((!tiff && !png) || path.IsNull()) return E_INVALIDARG;
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture quiet;
  // The pixels go through an in-memory dataset because GDAL's PNG driver writes only by copying an
  // existing dataset.
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* target = GetGDALDriverManager()->GetDriverByName(tiff ? "GTiff" : "PNG");
  if (!memory || !target) return E_FAIL;
  const int bands = GetBytesPerPixel();
  DatasetPtr image(memory->Create("", width_, height_, bands, GDT_Byte, nullptr));
  if (!image) return E_FAIL;
  static constexpr GDALColorInterp kInterp[4] = {GCI_RedBand, GCI_GreenBand, GCI_BlueBand, GCI_AlphaBand};
  for (int b = 0; b < bands; ++b) image->GetRasterBand(b + 1)->SetColorInterpretation(kInterp[b]);
  // Rows top-down: the file's first row is the image's last one, read backwards with a
  // negative line spacing from the start of that row.
  const GSpacing rowBytes = static_cast<GSpacing>(bands) * width_;
  // The cast only satisfies RasterIO's signature, as a write request just reads the buffer. For 3
  // rows of 30 bytes it starts at byte 60, then takes 30 and 0.
  auto* lastRow = const_cast<std::uint8_t*>(pixels_.data()) + static_cast<std::size_t>(height_ - 1) * rowBytes;
  if (image->RasterIO(GF_Write, 0, 0, width_, height_, lastRow, width_, height_, GDT_Byte, bands, nullptr, bands,
                      -rowBytes, 1, nullptr) != CE_None)
    return E_FAIL;
  // Marks the TIFF's alpha as not premultiplied into the colours.
  char** options = tiff && bands == 4 ? CSLSetNameValue(nullptr, "ALPHA", "UNASSOCIATED") : nullptr;
  GDALDataset* written = target->CreateCopy(path.ConvertToChar(), image.get(), FALSE, options, nullptr, nullptr);
  CSLDestroy(options);
  if (!written) return E_FAIL;
  // A failure of the last write shows when the file is closed.
  GDALClose(written);
  // Read only after the close above, so that errors raised by the final flush count too.
  return quiet.HasFailure() ? E_FAIL : S_OK;
}
