#pragma once
// An occurrence of a PLM reference in a product structure: what an editor's active path
// holds when the user works in a part of an assembly.
#include "VOQIPLMComponent.h"
#include "VOQIPLMNavReference.h"

class VOQIPLMNavOccurrence : public VOQIPLMComponent {
  VOQDeclareInterface(VOQIPLMNavOccurrence)
 public:
  // The reference this is an occurrence of, with a reference for the caller. E_FAIL (output
  // untouched) when the occurrence has none, or when the fault point
  // "VOQIPLMNavOccurrence::GetReference" is armed.
  virtual HRESULT GetReference(VOQIPLMNavReference*& reference) = 0;

 protected:
  explicit VOQIPLMNavOccurrence(const char* lateType) : VOQIPLMComponent(lateType) {}
};
VOQDeclareHandle(VOQIPLMNavOccurrence);
