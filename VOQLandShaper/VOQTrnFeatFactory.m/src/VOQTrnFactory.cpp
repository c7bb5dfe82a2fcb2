/*
 * Creates the terrain features in the container that this object extends and gives them their
 * starting values. The creation methods share one path: a feature is instantiated from a catalog,
 * viewed through its typed interface, then given configuration data, parameters or helper features
 * through the local functions above them. Optional pieces that cannot be made are passed over, so
 * a returned feature may be only partly filled. The image mapping differs: it extends an existing
 * terrain and must be wired to it and to its part before its handle is returned.
 */
#include "VOQTrnFactory.h"

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldTerrainInitValue.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQICldAppContext.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"
#include "VOQICldFactory.h"
#include "VOQIContainer.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGSMDirection.h"
#include "VOQIGSMFactory.h"
#include "VOQIMechanicalFeature.h"
#include "VOQIMmiGlobalDispatcher.h"
#include "VOQIMmiGlobalListener.h"
#include "VOQIModelEvents.h"
#include "VOQIPLMNavRepReference.h"
#include "VOQIRedrawEvent.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMfAlgoConfigServices.h"
#include "VOQMsgCatalog.h"
#include "VOQTrnDataExtensionCont.h"
#include "VOQTrnGeolocationServices.h"

VOQModuleClass(VOQTrnFactory, VOQITrnFactory, "VOQFeatCont", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnFactory, VOQTrnFactory)

namespace {
constexpr const char* kSource = "VOQTrnFeatFactory.m/src/VOQTrnFactory";
// Type and catalog go together to the instantiation: the surface, the refinement, the import and
// the analysis come from this catalog, the watershed and the internal image mapping from the other
// one.
constexpr const char* kTerrainCatalog = "VeltrixPhase2.feat";
constexpr const char* kDunmereCatalog = "Dunmere.feat";
// The backquotes belong to the key.
constexpr const char* kImageMappingKey = "`TrnImageMapping`@`Dunmere.feat`";
// The application context of the features that the terrain applications make.
constexpr int kTerrainAppContext = 6;

VOQUnicodeString Title(const char* catalog, const char* key) {
  return VOQMsgCatalog::BuildMessage(catalog, key, nullptr, 0, VOQUnicodeString());
}

// The knowledge parameter factory of the container that holds the feature, or null.
VOQIZvrParmFactory_var ParmFactoryOf(const VOQISpecObject_var& feature) {
  // The feature is dereferenced without a test, so callers must have checked it; both of them
  // return early on a null feature.
  VOQIContainer_var container = feature->GetFeatContainer();
  return VOQIZvrParmFactory_var(container);
}

// A feature that does not answer the context interface is left as it is, without a report.
void SetTerrainAppContext(const VOQISpecObject_var& feature) {
  VOQICldAppContext_var context = feature;
  if (context) context->SetAppContext(kTerrainAppContext);
}

// A new direction feature from the shape-design factory of the container that holds
// `feature`, with no reference feature; null when none can be made.
VOQIGSMDirection_var NewDirection(const VOQISpecObject_var& feature) {
  VOQIGSMFactory_var shapes;
  shapes.Attach(VOQCldGenServices::GetGSMFactory(feature));
  return shapes ? shapes->CreateDirection(VOQISpecObject_var()) : nullptr;
}

// A new colour-map feature from the cloud factory of the container that holds `feature`;
// null when none can be made.
VOQICldColorMap_var NewColorMap(const VOQISpecObject_var& feature) {
  VOQICldFactory_var clouds;
  clouds.Attach(VOQCldGenServices::GetCldFactory(feature));
  return clouds ? clouds->CreateColorMap() : nullptr;
}

// The geolocatable PLM reference of the part that holds `feature`, as VOQBaseUnknown; null
// when there is none. The reference that the geolocation services give is released here.
VOQBaseUnknown_var GeolocatedReference(const VOQISpecObject_var& feature) {
  VOQIPLMNavReference* reference = nullptr;
  VOQBaseUnknown_var found;
  // The reference counts only when the call succeeds, gives an object and that object can be
  // geolocated. A reference failing the last test is still released below, and the release waits
  // until the handle has been assigned.
  if (SUCCEEDED(VOQTrnGeolocationServices::GetReference(reference, feature)) && reference &&
      VOQIGLGeolocalisable_var(reference))
    found = static_cast<VOQBaseUnknown*>(reference);
  if (reference) reference->Release();
  return found;
}
}  // namespace

VOQISpecObject_var VOQTrnFactory::Instanciate(const char* type, const char* catalog) {
  // The factory is a data extension, so asking it for the container interface reaches the
  // container it extends.
  VOQIContainer_var container = this;
  return VOQCivilFeatureServices::InstanciateFeature(container, type, catalog);
}

// The typed handle is returned even when it cannot be viewed as a plain feature; the surface then
// has no configuration data, parameters or mapping mode.
VOQITrnTerrainSurface_var VOQTrnFactory::CreateTerrainSurface() {
  VOQITrnTerrainSurface_var surface = Instanciate("TrnSurface", kTerrainCatalog);
  if (!surface) return surface;
  VOQISpecObject_var feature = surface;
  if (!feature) return surface;
  VOQMfAlgoConfigServices::CreateConfigurationData(feature);

  if (VOQIZvrParmFactory_var parms = ParmFactoryOf(feature)) {
    // Left unset here: InitTerrainSurface has to fill the four values before the parameter is
    // created from them.
    double tolerance[4];
    VOQCldTerrainInitValue::InitTerrainSurface(feature, tolerance);
    VOQIZvrParm_var toleranceParm = VOQCldToleranceInitValue::CreateZvrLengthWithManip(
        parms, Title("VOQTrnTerrainSurfaceUICmd", "ToleranceParmTitle"), tolerance, 4, 0);
    if (toleranceParm) surface->SetToleranceParm(toleranceParm);

    // Start value, lower bound, upper bound and step, in that order: from 1000 it takes 40 steps
    // of 100 to reach 5000.
    const int detail[4] = {1000, 10, 5000, 100};
    VOQIZvrParm_var detailParm = VOQCldToleranceInitValue::CreateZvrIntegerWithManip(
        parms, Title("VOQTrnTerrainSurfaceUICmd", "SurfaceDensityParmTitle"), detail, 3, 3);
    if (detailParm) surface->SetSurfaceDetailParm(detailParm);
  }
  // Also without parameter factory.
  surface->SetMappingMode(1);
  SetTerrainAppContext(feature);
  return surface;
}

VOQITrnRefineTerrain_var VOQTrnFactory::CreateRefineTerrain() {
  VOQITrnRefineTerrain_var refine = Instanciate("TrnRefineTerrain", kTerrainCatalog);
  if (!refine) return refine;
  VOQISpecObject_var feature = refine;
  if (!feature) return refine;
  VOQMfAlgoConfigServices::CreateConfigurationData(feature);

  if (VOQIZvrParmFactory_var parms = ParmFactoryOf(feature)) {
    double threshold[4];
    VOQCldTerrainInitValue::InitRefineTerrain(feature, threshold);
    // Handed over whatever it is: a null parameter empties the attribute.
    refine->SetThresholdParm(VOQCldToleranceInitValue::CreateZvrLengthWithManip(
        parms, Title("VOQTrnRefineTerrainUICmd", "ThresholdParmTitle"), threshold, 4, 0));
  }
  const unsigned char inactive = 0;
  refine->SetThresholdActivity(inactive);

  // Only the components need a direction to exist. When none could be made, SetDirection still
  // receives the null handle and the creation goes on.
  VOQIGSMDirection_var direction = NewDirection(feature);
  if (direction) direction->SetComponents(0.0, 0.0, 1.0);
  refine->SetDirection(direction);

  const unsigned char normal = 1;
  refine->SetNormal(normal);
  SetTerrainAppContext(feature);
  return refine;
}

VOQITrnGeolocatedImport_var VOQTrnFactory::CreateGeolocatedImport() {
  VOQITrnGeolocatedImport_var import = Instanciate("TrnGeolocatedImport", kTerrainCatalog);
  if (!import) return import;
  // Any failure on the way only leaves the feature unlinked.
  if (VOQBaseUnknown_var reference = GeolocatedReference(VOQISpecObject_var(import)))
    import->LinkGeolocation(reference);
  // The link above does not depend on this view: an import that gives no plain feature is still
  // returned, without configuration data or application context.
  if (VOQISpecObject_var feature = import) {
    VOQMfAlgoConfigServices::CreateConfigurationData(feature);
    SetTerrainAppContext(feature);
  }
  return import;
}

VOQITrnDistAnalysis_var VOQTrnFactory::CreateDistAnalysis() {
  // No early return: every step below tolerates a null feature.
  VOQISpecObject_var feature = Instanciate("TrnDistAnalysis", kTerrainCatalog);
  VOQITrnDistAnalysis_var analysis = feature;

  VOQICldColorMap_var colorMap = NewColorMap(feature);
  if (colorMap) {
    const int noColor[4] = {0, 0, 0, 0};
    colorMap->SetColorRecord(noColor);
  }
  VOQIGSMDirection_var direction = NewDirection(feature);

  // The record is initialised before it is stored, so the analysis holds a defined result before
  // any computation. The colour map and the direction are handed over even when null.
  if (VOQICldDistAnalysis_var distances = feature) {
    VOQCldDistAnalysisRes result;
    result.Init();
    distances->SetResult(result);
    distances->SetColorMap(VOQISpecObject_var(colorMap));
    distances->SetDirection(VOQISpecObject_var(direction));
  }
  if (feature) VOQMfAlgoConfigServices::CreateConfigurationData(feature);
  return analysis;
}

// The steps run from storing the extension to wiring its events, and display settings come last.
// Each early return gives null but does not undo earlier steps, so a later call may meet an
// extension that is already there.
VOQITrnImageMapping_var VOQTrnFactory::CreateImageMapping(const VOQISpecObject_var& terrain,
                                                          const unsigned char& withGeolocation) {
  if (!terrain) {
    // __LINE__ gives each failing check its own number, which tells the steps apart in the
    // reports. Adding or removing lines above shifts these numbers.
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  VOQISpecObject_var extension;
  if (FAILED(VOQCivilFeatureServices::AddFeatureExtension(terrain, kImageMappingKey, extension)) || !extension) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  // The extension is stored in the data-extension container of the terrain's
  // representation, which initialises it when the document is opened again; a terrain
  // outside any part document keeps it alone.
  if (VOQIPLMNavRepReference_var representation = VOQCivilFeatureServices::GetPLMNavRepReferenceFromFeature(terrain)) {
    VOQIContainer_var container;
    // Adoption needs a successful call, a container and an extension not yet stored anywhere. An
    // extension that already has a storage container therefore stays where it is, and a failure
    // here is neither reported nor stops the creation.
    if (SUCCEEDED(VOQCivilFeatureServices::GetContFromRepRef(representation, VOQTrnDataExtensionCont::kName, container,
                                                             VOQTrnDataExtensionCont::kLateType)) &&
        container && !extension->GetStorageContainer())
      container->Adopt(extension);
  }
  VOQITrnImageMapping_var mapping = extension;
  if (!mapping || FAILED(mapping->SetTerrain(terrain))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }

  VOQIModelEvents_var mappingEvents = extension;
  if (!mappingEvents) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  // The two connections run in opposite directions: here the mapping's events are connected to the
  // terrain, further down the part's events to the extension.
  mappingEvents->ConnectTo(terrain);

  VOQIMechanicalFeature_var mechanical = terrain;
  // A terrain without the mechanical interface gives a null part, which then fails the same test
  // as a part without model events; one report covers both cases.
  VOQBaseUnknown_var part = mechanical ? mechanical->GetPart() : nullptr;
  VOQIModelEvents_var partEvents = part;
  if (!partEvents) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  partEvents->ConnectTo(extension);

  VOQIMmiGlobalListener_var listener = extension;
  VOQIMmiGlobalDispatcher_var dispatcher = terrain;
  if (!listener || !dispatcher) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  dispatcher->AddGlobalListener(listener);

  // Only the value 1 asks for the geolocation; nothing on this road fails the creation.
  if (withGeolocation == 1)
    if (VOQBaseUnknown_var reference = GeolocatedReference(extension)) mapping->SetGeolocationReference(reference);

  mapping->SetImageQuality(100);
  // Requested last, once the geolocation reference and the image quality have been set; a terrain
  // without the redraw interface is skipped.
  if (VOQIRedrawEvent_var redraw = terrain) redraw->Redraw();
  return mapping;
}

// Unlike CreateImageMapping, this needs the feature to belong to a representation, because the new
// feature is created inside that representation's data-extension container.
VOQISpecObject_var VOQTrnFactory::CreateImageMappingInternal(const VOQISpecObject_var& feature) {
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  VOQIPLMNavRepReference_var representation = VOQCivilFeatureServices::GetPLMNavRepReferenceFromFeature(feature);
  if (!representation) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  VOQIContainer_var container;
  if (FAILED(VOQCivilFeatureServices::GetContFromRepRef(representation, VOQTrnDataExtensionCont::kName, container,
                                                         VOQTrnDataExtensionCont::kLateType)) ||
      !container) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  // The member Instanciate would use the container this factory extends, so the service is called
  // directly with the other container. A null result is passed on without a report.
  return VOQCivilFeatureServices::InstanciateFeature(container, "TrnImageMappingInternal", kDunmereCatalog);
}

VOQITrnWatershed_var VOQTrnFactory::CreateWatershed() {
  VOQITrnWatershed_var watershed = Instanciate("TrnWatershed", kDunmereCatalog);
  if (!watershed) return watershed;
  // Configuration data comes before the settings, as in the other creations, but no application
  // context is set here.
  VOQMfAlgoConfigServices::CreateConfigurationData(VOQISpecObject_var(watershed));
  const unsigned char extended = 1;
  const unsigned short displayMode = 1;
  // The one zero serves three settings: the minimum covering and the depth and area thresholds.
  const double maximumExtensionLength = 2.0, zero = 0.0;
  watershed->SetExtendedMode(extended);
  watershed->SetDisplayMode(displayMode);
  watershed->SetMaximumExtensionLength(maximumExtensionLength);
  watershed->SetMinimumExtensionCovering(zero);
  watershed->SetDepthThreshold(zero);
  watershed->SetAreaThreshold(zero);
  return watershed;
}
