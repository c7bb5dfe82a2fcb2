#pragma once
// A coordinate reference system of the geolocation services: GDAL's OGRSpatialReference
// made from an identifier or a definition, with the type code, identifier and name that
// the services answer for it.
//
// Every system is held with the traditional GIS axis order (OAMS_TRADITIONAL_GIS_ORDER):
// whatever the authority's axis order, a geographic system takes longitude first, a
// projected one easting first. Parsing never touches the network nor reads a file named
// in the text (SetFromUserInput's limitations); PROJ's local database answers the codes.
//
// A value type: copies are independent. Not for concurrent use of one object.
#include <ogr_spatialref.h>

#include <optional>
#include <string>
#include <string_view>

#include <vector>
#include "VOQIGLCRS.h"

class VOQCrsDefinition {
 public:
  // Type codes of the geolocation services, and the coordinates a point has in each:
  // 0 vertical (1: the height), 1 geographic 2-D (2: longitude, latitude in degrees),
  // 2 geographic 3-D (3: the same and the ellipsoidal height), 3 geocentric (3),
  // 4 projected 2-D (2), 5 projected 3-D or compound (3: the horizontal pair and the height
  // of the vertical part; a compound on a geographic base is type 5 too, its pair staying
  // in degrees, longitude first). Other systems (engineering, derived, ...) get -1 and the
  // services refuse them.
  enum Type : int {
    kUnsupported = -1,
    kVertical = VOQIGLCRS::kVertical,
    kGeographic2D = VOQIGLCRS::kGeographic2D,
    kGeographic3D = VOQIGLCRS::kGeographic3D,
    kGeocentric = VOQIGLCRS::kGeocentric,
    kProjected2D = VOQIGLCRS::kProjected2D,
    kProjected3D = VOQIGLCRS::kProjected3D,
  };

  // Makes the system named by `text`, leading and trailing blanks ignored:
  // - an authority identifier: "EPSG:32632", "EPSG:4326", a compound "EPSG:2154+5720",
  //   the URN and OGC forms that GDAL knows;
  // - a PROJ.4 definition: "+proj=utm +zone=32 +datum=WGS84 +units=m";
  // - WKT (1 or 2) or PROJJSON.
  // Answers the system, or nothing with `error` set to GDAL's or PROJ's text (or to ours
  // when they give none), e.g. for an unknown code "EPSG:999999" or a malformed text.
  static std::optional<VOQCrsDefinition> Create(std::string_view text, std::string& error);

  // Holds a copy of a system that GDAL already made (a raster's CRS), in the traditional
  // GIS axis order.
  explicit VOQCrsDefinition(const OGRSpatialReference& crs, std::string source = {});

  // The type code (see Type); decided once, at creation.
  int GetType() const { return type_; }
  // True for a compound system (horizontal + vertical): the services' CheckCompound.
  bool IsCompound() const { return compound_; }
  // True for types 1 and 2, whose horizontal coordinates are angles.
  bool IsGeographic() const { return type_ == kGeographic2D || type_ == kGeographic3D; }
  // Number of coordinates of a point of this type: 1, 2, 3, 3, 2, 3 for types 0 to 5; 0 for
  // an unsupported system.
  int GetCoordinateCount() const;

  // The system's name ("WGS 84 / UTM zone 32N"); "unknown" for a PROJ.4 definition that
  // names none.
  std::string GetName() const;
  // "EPSG:n", or "EPSG:h+v" for a compound; empty when no identifier fits (see
  // VOQCrsIdentification::IdentifierOf, which decides it).
  std::string GetIdentifier() const;
  // The text the system was made from, as given (trimmed).
  const std::string& GetSourceText() const { return source_; }
  // PROJ.4 form of the system; empty when it has none.
  std::string GetProj4() const;
  // WKT2 (2019) form of the system.
  std::string GetWkt() const;
  // Unit of the horizontal coordinates, with its length in metres (0 for an angle); see
  // VOQCrsIdentification::HorizontalUnitOf.
  std::string GetHorizontalUnit(double* metres) const;
  // Unit of the third coordinate, with its length in metres; empty without a third one.
  std::string GetVerticalUnit(double* metres) const;
  // True when the horizontal coordinates are angles: types 1 and 2, and a compound on a
  // geographic base. Every other system measures its coordinates in lengths.
  bool HasAngularCoordinates() const;
  // EPSG codes of the units of a point's coordinates, in the order the services hand them
  // (GetCoordinateCount() of them, longitude or easting first): the authority code the
  // definition gives its unit, else the code of a unit PROJ names by its size (9001 metre,
  // 9002 foot, 9003 US survey foot, 9036 kilometre, 9101 radian, 9102 degree, 9105 grad),
  // else -1. EPSG:32632 gives 9001, 9001; EPSG:2263 9003, 9003; EPSG:4979 9122, 9122, 9001.
  std::vector<int> GetAxisUnitCodes() const;

  // True when both describe the same system, whatever their names or how they were given
  // (EPSG:4326 and "+proj=longlat +datum=WGS84 +no_defs" are the same; so are EPSG:5698 and
  // EPSG:2154+5720).
  bool IsSame(const VOQCrsDefinition& other) const;

  const OGRSpatialReference& GetSpatialReference() const { return crs_; }

 private:
  VOQCrsDefinition() = default;
  void Classify();

  OGRSpatialReference crs_;
  std::string source_;
  int type_ = kUnsupported;
  bool compound_ = false;
};
