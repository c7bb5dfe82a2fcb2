/*
 * Passes the events of an image mapping's computation on to its observers. The three public
 * notifications differ only in the kind and values they give to Notify, which wraps them in one
 * operation and hands it to the observer list.
 */
#include "VOQETrnImageMappingObservable.h"

#include "VOQAssert.h"
#include "VOQITrnImageMappingObserver.h"
#include "VOQTrnImageMappingNotifyOperation.h"

VOQModuleClass(VOQETrnImageMappingObservable, VOQITrnImageMappingObservable, "TrnImageMapping",
               TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnImageMappingObservable, VOQETrnImageMappingObservable)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingObservable";
}

HRESULT VOQETrnImageMappingObservable::AddObserver(VOQBaseUnknown* observer) {
  // The temporary only tests for the observer interface; refusing other objects here keeps them
  // out of the list that Notify later runs through.
  if (!VOQITrnImageMappingObserver_var(observer)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return observers_.Add(observer);
}

HRESULT VOQETrnImageMappingObservable::RemoveObserver(VOQBaseUnknown* observer) { return observers_.Remove(observer); }

HRESULT VOQETrnImageMappingObservable::Notify(int kind, eTrnImageMappingInfo info, int percent, bool flag,
                                              const VOQUnicodeString& text) {
  const VOQITrnImageMappingObservable_var source = GetImpl();
  // The operation lives on the stack and ends with this call, so an observer must not keep a
  // pointer to it.
  VOQTrnImageMappingNotifyOperation operation(source, kind, info, percent, flag, text);
  observers_.NotifyAll(&operation, nullptr);
  return S_OK;
}

HRESULT VOQETrnImageMappingObservable::NotifyComputationDone(const eTrnImageMappingInfo& info, bool flag) {
  return Notify(VOQTrnImageMappingNotifyOperation::kComputationDone, info, 0, flag, VOQUnicodeString());
}

HRESULT VOQETrnImageMappingObservable::NotifyProgress(int percent, const VOQUnicodeString& text) {
  // Progress has no computation info to give, so a value-initialised one fills the slot, with the
  // flag false; only the percentage and text carry meaning for this kind.
  return Notify(VOQTrnImageMappingNotifyOperation::kProgress, eTrnImageMappingInfo{}, percent, false, text);
}

HRESULT VOQETrnImageMappingObservable::NotifyComputationFailed() {
  return Notify(VOQTrnImageMappingNotifyOperation::kComputationFailed, eTrnImageMappingInfo{}, 0, false,
                VOQUnicodeString());
}
