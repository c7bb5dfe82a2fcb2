/*
 * Hands one notification, fixed at construction, to one observer per call. Invoke turns the object
 * into the observer interface, reports and stops when it has none, and otherwise lets the stored
 * kind choose the single operation to call, passing the members as arguments.
 */
#include "VOQTrnWatershedNotifyOperation.h"

#include "VOQAssert.h"
#include "VOQITrnWatershedObserver.h"

namespace {
// Delivery belongs to the observable: its reports name the observable's source.
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQETrnWatershedObservable";
}  // namespace

VOQTrnWatershedNotifyOperation::VOQTrnWatershedNotifyOperation(const VOQITrnWatershedObservable_var& source, int kind,
                                                               double value, const VOQUnicodeString& text,
                                                               bool interrupted, WatershedType type)
    : source_(source), value_(value), kind_(kind), text_(text), interrupted_(interrupted), type_(type) {}

VOQTrnWatershedNotifyOperation::~VOQTrnWatershedNotifyOperation() = default;

HRESULT VOQTrnWatershedNotifyOperation::Invoke(VOQBaseUnknown* observer) {
  // This is tested before the kind, so an object without the interface answers E_UNEXPECTED even
  // when the kind is unknown too.
  VOQITrnWatershedObserver_var listener = observer;
  if (!listener) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  switch (kind_) {
    case ComputationDone:
      listener->OnComputationDone(source_, type_, interrupted_);
      break;
    case ComputationFailed:
      listener->OnComputationFailed(source_, type_);
      break;
    case Progress:
      listener->OnProgress(source_, value_, text_);
      break;
    case BeforeWaterDrops:
      listener->OnBeforeWaterDrops(source_);
      break;
    case EmptyResult:
      listener->OnEmptyResult(source_);
      break;
    // The kind is a plain int, so a value such as 5 can be built and ends here.
    default:
      return E_INVALIDARG;
  }
  return S_OK;
}
