#pragma once
// The structure of a feature: the features its attributes name. Every feature answers it (a
// platform extension of the base late type "VOQSpecObject").
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);

class VOQIStructureAnalyse : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIStructureAnalyse)
 public:
  // Appends the features that the feature's single-feature attributes hold, in catalog
  // order, each as the interface named `interfaceName` ("VOQISpecObject"); one that does
  // not answer it is left out. S_OK; E_FAIL for a null name or when the fault point
  // "VOQIStructureAnalyse::GetReferencedFeatures" is armed.
  virtual HRESULT GetReferencedFeatures(const char* interfaceName, VOQListValVOQBaseUnknown_var& features) = 0;
  // The same for the features of its lists of features, list by list, in list order
  // (fault point "VOQIStructureAnalyse::GetAggregatedFeatures").
  virtual HRESULT GetAggregatedFeatures(const char* interfaceName, VOQListValVOQBaseUnknown_var& features) = 0;
};
VOQDeclareHandle(VOQIStructureAnalyse);
