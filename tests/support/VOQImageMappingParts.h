#pragma once
// Part documents geolocated for image mappings, terrains with the image mappings the terrain
// factory makes on them (bound to their part's geolocation), images placed through the
// mappings, and image documents of PNG files written by GDAL. The documents go with the
// object: handles on what they hold must go first.
#include <string>
#include <vector>

#include "VOQDocument.h"
#include "VOQIGLExtension.h"
#include "VOQIPLMComponent.h"
#include "VOQIPLMDmtDocument.h"
#include "VOQITrnImageMapping.h"
#include "VOQList.h"
#include "VOQPLMDmtDocument.h"
#include "VOQTerrainTestFiles.h"

class VOQImageMappingParts {
 public:
  VOQImageMappingParts() = default;
  ~VOQImageMappingParts();
  VOQImageMappingParts(const VOQImageMappingParts&) = delete;
  VOQImageMappingParts& operator=(const VOQImageMappingParts&) = delete;

  // A new part document; geolocated in `crs` at the axis values `axes` (millimetres; two
  // for a 2-D geolocation, three for a 3-D one) with the azimuth (degrees) and the first two
  // origin shifts, unless `crs` is null.
  VOQDocument* AddPart(const char* crs, const VOQRawColldouble& axes = {}, double azimuth = 0.0, double shift1 = 0.0,
                       double shift2 = 0.0);
  // A terrain of late type `type` of `catalog` in the part, carrying the image mapping that
  // the part's factory makes on it with its geolocation.
  VOQITrnImageMapping_var AddMapping(VOQDocument* part, const char* type = "TrnSurface",
                                     const char* catalog = "VeltrixPhase2.feat");
  // Appends an image made by the factory to the mapping's own images and sets its CRS and
  // corners through the mapping; answers its index.
  static int AddImage(const VOQITrnImageMapping_var& mapping, const char* crs, double upperLeftX,
                      double upperLeftY, double lowerRightX, double lowerRightY);

  static VOQIPLMComponent_var ReferenceOf(VOQDocument* part);
  static VOQIGLExtension_var GeolocationOf(VOQDocument* part);

  // A document of a new 3 x 4 RGB PNG named `name` (its samples after `seed`), kept until the
  // object goes or DropDocument.
  VOQPLMDmtDocument* AddDocument(const std::string& name, int seed = 0);
  // Lets the document go: universal links to it lose it.
  void DropDocument(VOQPLMDmtDocument* document);
  const VOQTerrainTestFiles& Files() const { return files_; }

 private:
  std::vector<VOQDocument*> parts_;
  VOQTerrainTestFiles files_;
  std::vector<VOQPLMDmtDocument*> documents_;  // counted
};
