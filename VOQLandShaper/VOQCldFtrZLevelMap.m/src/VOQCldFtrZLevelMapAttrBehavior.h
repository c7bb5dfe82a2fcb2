#pragma once
// What the inputs of the Z-level map feature accept: "ListReferenceData" takes clouds
// (VOQICLDGeom), surfaces (VOQIMfBiDimResult) and volumes (VOQIMfTriDimResult), each
// interface on its own; "Origin" takes points (VOQIMfZeroDimResult); other attributes have
// no restriction.
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapAttrBehavior)
 public:
  // A new filter owned by the caller (VOQDeleteAttributeFilter): one alternative of one
  // identifier per accepted interface, in the order above; an empty list for any other name.
  // E_FAIL for a null argument or when the filter cannot be allocated (an alternative that
  // cannot be is left out); S_OK otherwise.
  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override;
};
