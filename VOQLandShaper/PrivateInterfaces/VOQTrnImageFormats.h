#pragma once
// The raster formats of the image mapping, one definition for the module: each a GDAL
// driver name and the file extension (without its dot) that selects it. Built when the
// module is loaded, destroyed when it is unloaded; read by the GDAL services and the
// display's GDAL path only after loading.
#include "VOQString.h"

class VOQTrnImageFormats {
 public:
  static const VOQUnicodeString BMPDriver;       // "BMP"
  static const VOQUnicodeString BMPExtension;    // "bmp"
  static const VOQUnicodeString JPEGDriver;      // "JPEG"
  static const VOQUnicodeString JPEGExtension;   // "jpg"
  static const VOQUnicodeString PNGDriver;       // "PNG"
  static const VOQUnicodeString PNGExtension;    // "png"
  static const VOQUnicodeString GTiffDriver;     // "GTiff"
  static const VOQUnicodeString GTiffExtension;  // "tif"
};
