#pragma once
// A feature of a part: every feature answers it (a platform extension of the base late type
// "VOQSpecObject").
//
// In the stand-in a part is its part document: the part that holds a feature is the
// document (VOQDocument, late type "VOQDocument") of the feature's container; for a feature
// extension, that of the feature it extends.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMechanicalFeature : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMechanicalFeature)
 public:
  // The part that holds the feature, counted by the handle; null for a feature outside any
  // container, in a container without document, or when the fault point
  // "VOQIMechanicalFeature::GetPart" is armed.
  virtual VOQBaseUnknown_var GetPart() = 0;
};
VOQDeclareHandle(VOQIMechanicalFeature);
