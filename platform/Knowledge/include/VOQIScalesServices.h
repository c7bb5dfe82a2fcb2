#pragma once
// The knowledge layer's scale services: the tolerances that go with the scale of a model.
#include "VOQBaseUnknown.h"
#include "VOQScaleTolerance.h"
#include "VOQVar.h"

class VOQIScalesServices : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIScalesServices)
 public:
  // The tolerances of the model that `object` belongs to (a feature, a feature extension, a
  // parameter or a document; its scale as VOQExtremeScaleServices::GetModelScale answers
  // it); those of the standard scale for a null object or one outside any document.
  virtual VOQScaleTolerance GetTolerance(VOQBaseUnknown* object) = 0;
};
VOQDeclareHandle(VOQIScalesServices);
