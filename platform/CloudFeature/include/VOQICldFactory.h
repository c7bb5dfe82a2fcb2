#pragma once
// The factory of the cloud modeler: where cloud features (colour maps of analyses, features
// that hold a cloud body) are made. Every feature container (late type "VOQFeatCont")
// answers it through a platform extension, which makes the features in that container.
#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQICldColorMap.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQICldFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldFactory)
 public:
  // A new colour map ("CldColorMap" of "VOQCldAnalysis.feat", with the values of a new map),
  // counted by the handle; null when it cannot be made or when the fault point
  // "VOQICldFactory::CreateColorMap" is armed.
  virtual VOQICldColorMap_var CreateColorMap() = 0;
  // A new datum feature ("CldDatum" of "VOQCldDatum.feat") whose result is `body`: the
  // feature takes its own reference on the body, which stays in its factory. Null for a null
  // body, when the feature cannot be made, or when the fault point
  // "VOQICldFactory::CreateDatumFeature" is armed.
  virtual VOQISpecObject_var CreateDatumFeature(VOQCldBody* body) = 0;
};
VOQDeclareHandle(VOQICldFactory);
