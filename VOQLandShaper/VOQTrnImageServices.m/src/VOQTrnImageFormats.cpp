/*
 * Defines driver names and file extensions for four raster formats; the extensions have no leading
 * dot, so code joining file names must supply it.
 */
#include "VOQTrnImageFormats.h"

const VOQUnicodeString VOQTrnImageFormats::BMPDriver("BMP");
const VOQUnicodeString VOQTrnImageFormats::BMPExtension("bmp");
const VOQUnicodeString VOQTrnImageFormats::JPEGDriver("JPEG");
const VOQUnicodeString VOQTrnImageFormats::JPEGExtension("jpg");
const VOQUnicodeString VOQTrnImageFormats::PNGDriver("PNG");
const VOQUnicodeString VOQTrnImageFormats::PNGExtension("png");
const VOQUnicodeString VOQTrnImageFormats::GTiffDriver("GTiff");
const VOQUnicodeString VOQTrnImageFormats::GTiffExtension("tif");
