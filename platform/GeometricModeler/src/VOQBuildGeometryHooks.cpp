// What a feature's build works with: the geometric factory of the feature's document (made
// and kept by the document on first use) and new topological data for the one build, under
// the modeler's software configuration (the first level of its algorithms, one for the
// process). Installed when the host loads.
#include "VOQDocument.h"
#include "VOQFeatureGeometryHooks.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSoftwareConfiguration.h"
#include "VOQTopData.h"

namespace {
void OpenForFeature(VOQISpecObject* feature, VOQGeoFactory*& factory, VOQTopData*& topData) {
  factory = nullptr;
  topData = nullptr;
  if (!feature) return;
  VOQBaseUnknown_var object = feature->GetDocument();
  auto* document = dynamic_cast<VOQDocument*>(object.get());
  if (!document) return;
  auto* kept = dynamic_cast<VOQGeoFactory*>(document->GetGeometricFactory());
  if (!kept) {
    VOQGeoFactoryProtected_var made;
    made.Attach(VOQGeoFactoryProtected::CreateFactory());
    if (!made) return;
    document->SetGeometricFactory(made.get());
    kept = made.get();
  }
  factory = kept;
  static VOQSoftwareConfiguration configuration;
  topData = new VOQTopData(&configuration);
}

void CloseAfterBuild(VOQGeoFactory*, VOQTopData* topData) { delete topData; }

const bool g_buildGeometryInstalled = [] {
  VOQFeatureGeometryHooks::SetBuildGeometry(&OpenForFeature, &CloseAfterBuild);
  return true;
}();
}  // namespace
