#pragma once
// What the inputs of the break-lines feature accept: "Mesh" and "Scan" take cloud geometry
// features (VOQICLDGeom); other attributes have no restriction.
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrBreakLinesAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQCldFtrBreakLinesAttrBehavior)
 public:
  // A new filter owned by the caller (VOQDeleteAttributeFilter): for "Mesh" and "Scan" one
  // alternative holding the identifier of VOQICLDGeom, for any other name an empty list.
  // E_FAIL for a null argument or when the filter cannot be allocated; S_OK otherwise.
  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override;
};
