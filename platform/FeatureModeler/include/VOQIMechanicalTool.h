#pragma once
// A mechanical tool: a body feature of a part that gathers other features and shows the
// geometry of one of them, its result feature. Tools are features (late type
// "MechanicalTool" of catalog "VOQMechanicalModeler.feat"); the feature answers this
// interface through a platform extension that keeps the result feature in the attribute
// "ResultFeature".
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQIMechanicalTool : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMechanicalTool)
 public:
  // The result feature, counted by the handle; null when the tool has none.
  virtual VOQISpecObject_var GetResultFeature() = 0;
  // Makes `result` the result feature (null: none). S_OK; E_FAIL when the attribute cannot
  // be written.
  virtual HRESULT SetResultFeature(const VOQISpecObject_var& result) = 0;
};
VOQDeclareHandle(VOQIMechanicalTool);
