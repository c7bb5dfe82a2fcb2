/*
 * Holds a name and the navigation reference given at creation, and hands that reference out again,
 * counted for the caller.
 */
#include "VOQPLMNavOccurrence.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQPLMNavOccurrence, TypeOfClass_Implementation, VOQIPLMNavOccurrence, "VOQPLMOccurrence")

VOQPLMNavOccurrence::VOQPLMNavOccurrence(VOQIPLMNavReference* reference, const VOQUnicodeString& name)
    : VOQIPLMNavOccurrence("VOQPLMOccurrence"), reference_(reference), name_(name) {}

VOQPLMNavOccurrence::~VOQPLMNavOccurrence() = default;

VOQPLMNavOccurrence* VOQPLMNavOccurrence::Create(VOQIPLMNavReference* reference, const VOQUnicodeString& name) {
  return new VOQPLMNavOccurrence(reference, name);
}

HRESULT VOQPLMNavOccurrence::GetReference(VOQIPLMNavReference*& reference) {
  // An occurrence created with a null reference fails here, leaving the caller's pointer as it
  // was.
  if (VOQFaultPoints::Hit("VOQIPLMNavOccurrence::GetReference") || !reference_) return E_FAIL;
  reference_->AddRef();
  reference = reference_.get();
  return S_OK;
}
