#pragma once
// What hears a watershed feature's computations (implemented by the host's commands, outside
// the module): each operation receives the observable that sends the notification (null
// when the feature has none) and the notification's values. Answers are not read.
#include "VOQBaseUnknown.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQString.h"
#include "VOQVar.h"
#include "VOQWatershedType.h"

class VOQITrnWatershedObserver : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnWatershedObserver)
 public:
  virtual HRESULT OnBeforeWaterDrops(VOQITrnWatershedObservable_var& observable) = 0;
  virtual HRESULT OnProgress(VOQITrnWatershedObservable_var& observable, const double& percentage,
                             const VOQUnicodeString& text) = 0;
  virtual HRESULT OnComputationDone(VOQITrnWatershedObservable_var& observable, const WatershedType& type,
                                    bool interrupted) = 0;
  virtual HRESULT OnComputationFailed(VOQITrnWatershedObservable_var& observable, const WatershedType& type) = 0;
  virtual HRESULT OnEmptyResult(VOQITrnWatershedObservable_var& observable) = 0;
};
VOQDeclareHandle(VOQITrnWatershedObserver);
inline constexpr IID IID_VOQITrnWatershedObserver = VOQITrnWatershedObserver::ClassId();
