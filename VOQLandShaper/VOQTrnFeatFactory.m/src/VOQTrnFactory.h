#pragma once
// The terrain feature factory: VOQITrnFactory as a BOA data extension of every feature
// container (late type "VOQFeatCont"). It keeps nothing of its own; the container it works
// in is the object it extends.
//
// What a new feature looks like:
// - "TrnSurface": configuration data; with the container's parameter factory, a tolerance
//   length parameter (InitTerrainSurface: 10 s, 0 .. 1000 s, step s, options 4, 0, title
//   "ToleranceParmTitle" of "VOQTrnTerrainSurfaceUICmd") and a surface-detail integer
//   parameter (1000, 10 .. 5000, step 100, options 3, 3, title "SurfaceDensityParmTitle");
//   mapping mode 1; application context 6.
// - "TrnRefineTerrain": configuration data; with the parameter factory, a threshold length
//   parameter (InitRefineTerrain, options 4, 0, title "ThresholdParmTitle" of
//   "VOQTrnRefineTerrainUICmd"); threshold inactive; a new direction (0, 0, 1); normal
//   projection on; application context 6.
// - "TrnGeolocatedImport": linked to the geolocated PLM reference of its part when there is
//   one; configuration data; application context 6.
// - "TrnDistAnalysis": an empty result record, a new colour map with colour record
//   (0, 0, 0, 0), a new direction left as made; configuration data.
// - "TrnWatershed": configuration data; ExtendedMode true, DisplayMode 1,
//   MaximumExtensionLength 2.0, MinimumExtensionCovering, DepthThreshold and AreaThreshold
//   0.0.
// - the image mapping: the terrain, its model events and global listener wired to the
//   terrain and its part, the geolocation reference when asked, image quality 100.
// s is the tolerance scale of the new feature's model (VOQCldToleranceInitValue::Scale).
//
// Failures: a missing feature, interface or container gives a null handle, silently for the
// features of "VeltrixPhase2.feat" and the watershed, with an assertion report naming this
// file for the two image-mapping operations. The results of the setters are ignored, except
// that of the image mapping's SetTerrain; a partly wired image-mapping extension stays on
// its terrain.
#include "VOQITrnFactory.h"
#include "VOQRegistrationKit.h"

class VOQTrnFactory : public VOQITrnFactory {
  VOQDeclareModuleClass(VOQTrnFactory)
 public:
  VOQTrnFactory() = default;
  ~VOQTrnFactory() override = default;

  VOQITrnTerrainSurface_var CreateTerrainSurface() override;
  VOQITrnRefineTerrain_var CreateRefineTerrain() override;
  VOQITrnGeolocatedImport_var CreateGeolocatedImport() override;
  VOQITrnDistAnalysis_var CreateDistAnalysis() override;
  // Steps, each of which must hold (else a report and a null handle at once): the terrain is
  // not null; the extension is added (or was there); it answers VOQITrnImageMapping and
  // SetTerrain succeeds; it answers VOQIModelEvents and is connected to the terrain; the
  // terrain answers VOQIMechanicalFeature, gives its part, and the part answers
  // VOQIModelEvents and is connected to the extension; the extension answers
  // VOQIMmiGlobalListener, the terrain VOQIMmiGlobalDispatcher, which registers it. Then,
  // without failing: the geolocation reference of the mapping when withGeolocation is 1,
  // image quality 100, a redraw request on the terrain.
  VOQITrnImageMapping_var CreateImageMapping(const VOQISpecObject_var& terrain,
                                             const unsigned char& withGeolocation) override;
  VOQISpecObject_var CreateImageMappingInternal(const VOQISpecObject_var& feature) override;
  VOQITrnWatershed_var CreateWatershed() override;

 private:
  // A new feature of `type` from `catalog` in the container this factory extends.
  VOQISpecObject_var Instanciate(const char* type, const char* catalog);
};
