/*
 * Translates between factory names and format display names, in both directions by way of the
 * format kind; a null factory name gives an empty string.
 */
#include "VOQCloudReadNLSTool.h"

#include "VOQTerrainFileFormat.h"

VOQUnicodeString VOQCloudReadNLSTool::NameOfFormat(const char* factoryName) {
  if (!factoryName) return VOQUnicodeString();
  return VOQUnicodeString(VOQTerrainFileFormat::DisplayName(VOQTerrainFileFormat::OfFactory(factoryName)));
}

VOQString VOQCloudReadNLSTool::FactoryOfFormat(const VOQUnicodeString& format) {
  return VOQString(VOQTerrainFileFormat::FactoryName(VOQTerrainFileFormat::OfDisplayName(format.str())));
}
