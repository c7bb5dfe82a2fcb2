#pragma once
// The names of the reader factories as people see them: the format names that import
// features, importers and the header-information engine take.
//   "VOQCloudFactoryGeoTIFF"  "GeoTIFF"  elevation rasters read by GDAL
//   "VOQCloudFactorySRTM"     "SRTM"     SRTM tiles (.hgt)
//   "VOQCloudFactoryXYZ"      "XYZ"      plain text, one "x y z" point a line, no header
#include "VOQString.h"

class VOQCloudReadNLSTool {
 public:
  // The display name of the reader factory `factoryName` (exact name); empty for null or a
  // name that is no reader factory.
  static VOQUnicodeString NameOfFormat(const char* factoryName);
  // The reader factory of a display name (exact, case-sensitive); empty when none.
  static VOQString FactoryOfFormat(const VOQUnicodeString& format);
};
