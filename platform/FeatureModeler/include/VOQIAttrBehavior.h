#pragma once
// Attribute behaviour of a feature type: which objects an input attribute accepts.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIAttrBehavior : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIAttrBehavior)
 public:
  // For attribute `name`: a new outer list, owned by the caller, of alternatives; each
  // alternative is a new inner list (VOQRawCollPV) of pointers to IIDs (const IID*) that an
  // accepted object must all answer. An attribute without restriction gets an empty outer
  // list. Null arguments give E_FAIL.
  virtual HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) = 0;
};
VOQDeclareHandle(VOQIAttrBehavior);

// Deletes a filter answered by GetAttributeFilter (inner lists, then the outer) and sets it
// null.
inline void VOQDeleteAttributeFilter(VOQListPtrVOQListPV*& filter) {
  if (!filter) return;
  for (VOQRawCollPV* inner : *filter) delete inner;
  delete filter;
  filter = nullptr;
}
