#pragma once
// The image mapping of a terrain: the feature extension "TrnImageMapping" (catalog
// "Dunmere.feat") that drapes georeferenced images on the terrain feature it extends. The
// module implements it on the extension.
//
// Every operation answers a status. A missing attribute access or attribute key of the
// extension gives an assertion report and a failure status, the attribute unchanged.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQITrnImageMapping : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnImageMapping)
 public:
  // Binds the mapping's geolocation attributes ("ActiveGeolocation",
  // "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis", "Azimuth", "FirstAxisOriginShift",
  // "SecondAxisOriginShift") to the geolocation of a PLM reference. E_UNEXPECTED for a null
  // reference, without geolocation services, or for a reference that cannot be geolocated;
  // S_OK otherwise, also when nothing could be bound.
  virtual HRESULT SetGeolocationReference(VOQBaseUnknown* reference) = 0;
  // Stores "ImageQuality", the percentage of texture resolution used when the images are
  // merged or baked: 1 to 100; any other value is E_UNEXPECTED and stores nothing.
  virtual HRESULT SetImageQuality(int quality) = 0;
  // Stores "Terrain", the terrain feature that carries the extension. E_FAIL without the
  // attribute.
  virtual HRESULT SetTerrain(const VOQISpecObject_var& terrain) = 0;
};
VOQDeclareHandle(VOQITrnImageMapping);
inline constexpr IID IID_VOQITrnImageMapping = VOQITrnImageMapping::ClassId();
