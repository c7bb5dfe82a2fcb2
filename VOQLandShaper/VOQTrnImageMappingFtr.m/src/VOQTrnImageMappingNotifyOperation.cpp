/*
 * Turns the stored kind into the matching callback on one observer, passing the source first and
 * then only the fields that kind uses.
 */
#include "VOQTrnImageMappingNotifyOperation.h"

#include "VOQAssert.h"
#include "VOQITrnImageMappingObserver.h"

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingNotifyOperation";
}

HRESULT VOQTrnImageMappingNotifyOperation::Invoke(VOQBaseUnknown* observer) {
  VOQITrnImageMappingObserver_var target = observer;
  if (!target) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  switch (kind_) {
    case kComputationDone: target->OnComputationDone(source_, info_, flag_); break;
    case kProgress: target->OnProgress(source_, percent_, text_); break;
    case kComputationFailed: target->OnComputationFailed(source_); break;
    // Reached when kind_, a plain int, lies outside 0 to 2.
    default: return E_INVALIDARG;
  }
  return S_OK;
}
