#pragma once
// What follows the texture computations of an image mapping: observers
// (VOQITrnImageMappingObserver) register on the mapping, and the computations report
// progress, completion with an outcome and failure through it. The module implements it on
// the "TrnImageMapping" extension.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"
#include "eTrnImageMappingInfo.h"

class VOQITrnImageMappingObservable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnImageMappingObservable)
 public:
  // Registers `observer`, which must answer VOQITrnImageMappingObserver (E_UNEXPECTED
  // otherwise, nothing registered); the observer list's status.
  virtual HRESULT AddObserver(VOQBaseUnknown* observer) = 0;
  // Unregisters `observer`; the observer list's status.
  virtual HRESULT RemoveObserver(VOQBaseUnknown* observer) = 0;
  // Each registered observer's OnComputationDone (this mapping, info, flag). S_OK.
  virtual HRESULT NotifyComputationDone(const eTrnImageMappingInfo& info, bool flag) = 0;
  // Each registered observer's OnProgress (this mapping, percent, a copy of text). S_OK.
  virtual HRESULT NotifyProgress(int percent, const VOQUnicodeString& text) = 0;
  // Each registered observer's OnComputationFailed (this mapping). S_OK.
  virtual HRESULT NotifyComputationFailed() = 0;
};
VOQDeclareHandle(VOQITrnImageMappingObservable);
