#pragma once
// One notification of a watershed observable on its way to the observers: the observer list
// calls Invoke for each of them. Built on the stack by each notify operation of
// VOQETrnWatershedObservable and dropped when it returns.
//
// Kinds and the observer operation each reaches: 0 computation done (type, interrupted),
// 1 computation failed (type), 2 progress (value, text), 3 before water drops, 4 empty
// result. The members a kind does not use hold -1.0, 0, the empty text and false.
#include "VOQCivilInvokeOperation.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQString.h"
#include "VOQWatershedType.h"

class VOQTrnWatershedNotifyOperation : public VOQCivilInvokeOperation {
 public:
  enum Kind : int { ComputationDone = 0, ComputationFailed = 1, Progress = 2, BeforeWaterDrops = 3, EmptyResult = 4 };

  VOQTrnWatershedNotifyOperation(const VOQITrnWatershedObservable_var& source, int kind, double value = -1.0,
                                 const VOQUnicodeString& text = VOQUnicodeString(), bool interrupted = false,
                                 WatershedType type = WatershedType_Undefined);
  ~VOQTrnWatershedNotifyOperation() override;

  // Calls the observer operation of the kind with the source and the values. E_UNEXPECTED
  // (assertion report) for an object that is no VOQITrnWatershedObserver; E_INVALIDARG for
  // another kind, nobody called. S_OK otherwise, whatever the observer answers.
  HRESULT Invoke(VOQBaseUnknown* observer) override;

 private:
  VOQITrnWatershedObservable_var source_;
  double value_;
  int kind_;
  VOQUnicodeString text_;
  bool interrupted_;
  WatershedType type_;
};
