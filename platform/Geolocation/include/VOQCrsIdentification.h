#pragma once
// Names a coordinate reference system the way the geolocation services and the readers
// hand it to their callers: an authority identifier such as "EPSG:32632", or "EPSG:2154+5720"
// for a compound of a horizontal and a vertical system, and the units of its coordinates.
//
// The CRS objects of the geolocation services (this area) and the readers of terrain files
// (CloudImport) share it, so that a file's CRS and a CRS made from that identifier compare
// and print alike.
#include <ogr_spatialref.h>

#include <string>

class VOQCrsIdentification {
 public:
  // Identifier of `crs`:
  // - a compound system: "AUTH:h+v" from the codes of its horizontal and vertical parts when
  //   both carry a code of the same authority, else the compound's own code when it has one
  //   (EPSG:5698 is read back as "EPSG:2154+5720");
  // - any other system: "AUTH:code" of the system itself when it carries one; otherwise
  //   PROJ's identification against its database, taken only when its best candidates are at
  //   least 70% sure (PROJ's figure for "equivalent, only the names differ") and either one
  //   of them alone is an EPSG entry or there is only one: a PROJ.4
  //   "+proj=utm +zone=32 +datum=WGS84" gives "EPSG:32632", "+proj=longlat +datum=WGS84"
  //   "EPSG:4326";
  // - empty when neither applies.
  // Never reaches the network. Cost: a few database look-ups of PROJ.
  static std::string IdentifierOf(const OGRSpatialReference& crs);

  // Unit of the first two coordinates: its name as PROJ spells it ("metre", "US survey foot",
  // "degree") and, in *metres, its length in metres; 0 when the unit is an angle (a
  // geographic system). Empty name and 0 when the system has no horizontal part.
  static std::string HorizontalUnitOf(const OGRSpatialReference& crs, double* metres);

  // Unit of the third coordinate (the vertical part of a compound or vertical system, the
  // ellipsoidal height of a geographic 3-D system, the third axis of a geocentric or a
  // projected 3-D one), with its length in metres; empty name and 0 when the system has
  // no third coordinate.
  static std::string VerticalUnitOf(const OGRSpatialReference& crs, double* metres);
};
