#pragma once
// One notification of an image mapping's observable, as the observer list hands it to each
// registered observer: built on the stack by each notify operation of
// VOQETrnImageMappingObservable and gone when it returns. It keeps the meta class of
// VOQCivilInvokeOperation.
//
// Kinds: 0 computation done (info, flag), 1 progress (percent, text: a copy of the
// sender's), 2 computation failed (nothing but the source). A field the kind does not use is
// not read.
#include "VOQCivilInvokeOperation.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQString.h"
#include "eTrnImageMappingInfo.h"

class VOQTrnImageMappingNotifyOperation : public VOQCivilInvokeOperation {
 public:
  enum Kind : int { kComputationDone = 0, kProgress = 1, kComputationFailed = 2 };

  VOQTrnImageMappingNotifyOperation(const VOQITrnImageMappingObservable_var& source, int kind,
                                    eTrnImageMappingInfo info, int percent, bool flag, const VOQUnicodeString& text)
      : source_(source), kind_(kind), info_(info), percent_(percent), flag_(flag), text_(text) {}
  ~VOQTrnImageMappingNotifyOperation() override = default;

  // Calls the observer operation of the kind with the source: S_OK. E_UNEXPECTED with an
  // assertion report, calling nothing, for an object that is no VOQITrnImageMappingObserver;
  // E_INVALIDARG, calling nothing, for an unknown kind. The observer's own answer is not
  // looked at.
  HRESULT Invoke(VOQBaseUnknown* observer) override;

 private:
  VOQITrnImageMappingObservable_var source_;  // the mapping's observable, handed to each observer
  int kind_;
  eTrnImageMappingInfo info_;  // kind 0
  int percent_;                // kind 1
  bool flag_;                  // kind 0: the second value of a completion
  VOQUnicodeString text_;      // kind 1
};
