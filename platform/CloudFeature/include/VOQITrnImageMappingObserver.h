#pragma once
// An observer of an image mapping's texture computations (implemented outside the module).
// Each notification names its source: the observable interface of the mapping that sends it,
// so that an observer registered on several mappings tells them apart. Answers are ignored.
#include "VOQBaseUnknown.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQString.h"
#include "VOQVar.h"
#include "eTrnImageMappingInfo.h"

class VOQITrnImageMappingObserver : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnImageMappingObserver)
 public:
  // The computation ended with outcome `info`; `flag` is a second value of the completion.
  virtual HRESULT OnComputationDone(const VOQITrnImageMappingObservable_var& source, const eTrnImageMappingInfo& info,
                                    bool flag) = 0;
  // The computation has come `percent` per cent of the way; `text` says what it does.
  virtual HRESULT OnProgress(const VOQITrnImageMappingObservable_var& source, int percent,
                             const VOQUnicodeString& text) = 0;
  // The computation failed; no outcome is given.
  virtual HRESULT OnComputationFailed(const VOQITrnImageMappingObservable_var& source) = 0;
};
VOQDeclareHandle(VOQITrnImageMappingObserver);
