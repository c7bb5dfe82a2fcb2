#pragma once
// What the inputs of the excavation feature accept: "Cloud" takes cloud geometry features
// (VOQICLDGeom), "Curve" one-dimensional results (VOQIMfMonoDimResult); other attributes
// have no restriction.
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQCldExcavationAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQCldExcavationAttrBehavior)
 public:
  // A new filter owned by the caller (VOQDeleteAttributeFilter): one alternative for "Cloud"
  // and for "Curve", an empty list for any other name. E_FAIL for a null argument or when the
  // filter cannot be allocated; S_OK otherwise.
  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override;
};
