#pragma once
// The host's pixel image: 8-bit RGB or RGBA pixels in one plain buffer, rows bottom-up.
//
// Layout: GetPixels() holds height rows of width pixels, GetBytesPerPixel() bytes each
// (red, green, blue and, for RGBA, alpha: 0 clear to 255 opaque, colours not premultiplied),
// with no padding between rows. Row 0 is the image's lower edge, as in the host: the first
// row of a file (its top) is the image's last row. Pixel (x, y) starts at byte
// (y width + x) GetBytesPerPixel().
//
// Ownership: a counted object (VOQBaseUnknown); every image handed out here carries one
// reference, the receiver's, which it gives up with Release(). The image owns its buffer.
//
// Files go through GDAL. Reading (CreateFromFile) takes the raster's bands by their count:
// 1 grey (each sample repeated into red, green and blue: RGB), 2 grey and alpha (RGBA),
// 3 RGB, 4 RGBA; a single band with a colour table is expanded through the table (RGBA).
// Samples of 8 bits are taken as they are, unsigned 16-bit samples keep their high byte.
// Writing (WriteToFile) writes the rows top-down, so that viewers show the image upright.
#include <cstdint>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQString.h"

class VOQPixelImage : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // The value is the number of bytes per pixel.
  enum class Format { RGB = 3, RGBA = 4 };

  // A new image over `pixels` (layout above), which it takes over. Null when width or height
  // is below 1 or when `pixels` does not hold exactly width height bytes-per-pixel bytes.
  static VOQPixelImage* Create(Format format, int width, int height, std::vector<std::uint8_t> pixels);

  // A new image read from the raster file `path` through GDAL (see the class comment). The
  // host's read-only images and its second option are not offered: both values must be 0.
  // Null when the file is not a local raster GDAL reads, has more than 4 bands, samples of
  // another type than 8 or unsigned 16 bits, or fails to read, or when either value is not 0.
  // Cost: one read of the raster, one buffer of the image's size.
  static VOQPixelImage* CreateFromFile(const VOQString& path, int readOnlyState = 0, int option = 0);

  void GetSize(int& width, int& height) const {
    width = width_;
    height = height_;
  }
  Format GetFormat() const { return format_; }
  int GetBytesPerPixel() const { return static_cast<int>(format_); }
  std::uint8_t* GetPixels() { return pixels_.data(); }
  const std::uint8_t* GetPixels() const { return pixels_.data(); }

  // A new image, a copy of columns x .. x2 - 1 of rows y .. y2 - 1 (rows counted bottom-up,
  // as everywhere here), of the same format. Null unless 0 <= x < x2 <= width and
  // 0 <= y < y2 <= height.
  VOQPixelImage* CreateSubImage(int x, int y, int x2, int y2) const;

  // Reverses the order of the rows in place: the first row becomes the last.
  void InvertLineProgression();

  // Writes the image to `path` in `format`, "TIFF" (GeoTIFF driver, no georeferencing) or
  // "PNG", through GDAL, rows top-down; an existing file is replaced. E_INVALIDARG for
  // another format or an empty path; E_FAIL when GDAL cannot write the file.
  HRESULT WriteToFile(const VOQString& format, const VOQString& path) const;

 private:
  VOQPixelImage(Format format, int width, int height, std::vector<std::uint8_t> pixels);
  ~VOQPixelImage() override = default;

  Format format_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};
