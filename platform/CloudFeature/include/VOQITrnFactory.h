#pragma once
// The terrain feature factory: where the terrain features of the terrain module are made,
// each with the parameters, defaults, links and application context that its build and
// dialogs expect. The module implements it as an extension of every feature container
// (late type "VOQFeatCont"); VOQTrnFeatureServices::GetTrnFactory finds it for a feature or
// a document.
//
// Every operation answers a counted handle on the new feature, null when none was made; no
// operation throws or answers an error code. The features are made in the container that
// the factory extends, except the per-image features of CreateImageMappingInternal.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQITrnGeolocatedImport.h"
#include "VOQITrnImageMapping.h"
#include "VOQITrnRefineTerrain.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQITrnWatershed.h"
#include "VOQVar.h"

class VOQITrnFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnFactory)
 public:
  // "TrnSurface" of "VeltrixPhase2.feat".
  virtual VOQITrnTerrainSurface_var CreateTerrainSurface() = 0;
  // "TrnRefineTerrain" of "VeltrixPhase2.feat".
  virtual VOQITrnRefineTerrain_var CreateRefineTerrain() = 0;
  // "TrnGeolocatedImport" of "VeltrixPhase2.feat", linked to the geolocation of its part.
  virtual VOQITrnGeolocatedImport_var CreateGeolocatedImport() = 0;
  // "TrnDistAnalysis" of "VeltrixPhase2.feat", with a colour map, a direction and an empty
  // result.
  virtual VOQITrnDistAnalysis_var CreateDistAnalysis() = 0;
  // Adds the image-mapping extension "`TrnImageMapping`@`Dunmere.feat`" to `terrain` and
  // wires it to the terrain's events; `withGeolocation` 1 also binds it to the geolocation
  // of its part (any other value does not).
  virtual VOQITrnImageMapping_var CreateImageMapping(const VOQISpecObject_var& terrain,
                                                     const unsigned char& withGeolocation) = 0;
  // A new "TrnImageMappingInternal" of "Dunmere.feat" in the container
  // "TrnDataExtensionCont" of the representation that holds `feature`, listed nowhere.
  virtual VOQISpecObject_var CreateImageMappingInternal(const VOQISpecObject_var& feature) = 0;
  // "TrnWatershed" of "Dunmere.feat".
  virtual VOQITrnWatershed_var CreateWatershed() = 0;
};
VOQDeclareHandle(VOQITrnFactory);
inline constexpr IID IID_VOQITrnFactory = VOQITrnFactory::ClassId();
