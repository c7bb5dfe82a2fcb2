#pragma once
// The observable of a watershed feature ("TrnWatershed"): objects that implement
// VOQITrnWatershedObserver register with it and hear how the feature's computations go.
// The module implements it as an extension of the feature.
//
// Every operation answers a status. AddObserver refuses (E_UNEXPECTED) an object that is no
// VOQITrnWatershedObserver; RemoveObserver answers what the observer list answers (S_FALSE
// for an observer it does not hold). The notifications reach every registered observer and
// answer S_OK whatever the observers do; NotifyComputationFailed refuses the type Undefined
// (E_UNEXPECTED, nobody notified).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"
#include "VOQWatershedType.h"

class VOQITrnWatershedObservable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnWatershedObservable)
 public:
  virtual HRESULT AddObserver(VOQBaseUnknown* observer) = 0;
  virtual HRESULT RemoveObserver(VOQBaseUnknown* observer) = 0;
  // The water drops are about to be computed.
  virtual HRESULT NotifyBeforeWaterDrops() = 0;
  // `percentage` of the whole computation (0 to 100) is done; `text` says what runs.
  virtual HRESULT NotifyProgress(const double& percentage, const VOQUnicodeString& text) = 0;
  // A computation of kind `type` ended, or was interrupted.
  virtual HRESULT NotifyComputationDone(const WatershedType& type, bool interrupted) = 0;
  virtual HRESULT NotifyComputationFailed(const WatershedType& type) = 0;
  // The computation produced no result cell.
  virtual HRESULT NotifyEmptyResult() = 0;
};
VOQDeclareHandle(VOQITrnWatershedObservable);
inline constexpr IID IID_VOQITrnWatershedObservable = VOQITrnWatershedObservable::ClassId();
