/*
 * Carries the course and outcome of a watershed computation to the registered observers. The
 * public notifications pass their kind, value, text and type to the private Notify, which wraps
 * them in one operation and has the observer list run it. AddObserver tests an object's interface
 * before the object enters that list.
 */
#include "VOQETrnWatershedObservable.h"

#include "VOQAssert.h"
#include "VOQITrnWatershedObserver.h"
#include "VOQTrnWatershedNotifyOperation.h"

VOQModuleClass(VOQETrnWatershedObservable, VOQITrnWatershedObservable, "TrnWatershed", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnWatershedObservable, VOQETrnWatershedObservable)

        namespace {
  constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQETrnWatershedObservable";
  using Operation = VOQTrnWatershedNotifyOperation;
}  // namespace

VOQETrnWatershedObservable::VOQETrnWatershedObservable() = default;
VOQETrnWatershedObservable::~VOQETrnWatershedObservable() = default;

HRESULT VOQETrnWatershedObservable::AddObserver(VOQBaseUnknown* observer) {
  VOQITrnWatershedObserver_var listener = observer;
  if (!listener) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return observers_.Add(observer);
}

HRESULT VOQETrnWatershedObservable::RemoveObserver(VOQBaseUnknown* observer) { return observers_.Remove(observer); }

HRESULT VOQETrnWatershedObservable::Notify(int kind, double value, const VOQUnicodeString& text, bool interrupted,
                                           WatershedType type) {
  // The feature seen as its observable, so that an observer of several features can tell
  // them apart.
  VOQITrnWatershedObservable_var source = GetImpl();
  // The operation is a local whose address goes to the list, so it is valid only until Notify
  // returns.
  Operation operation(source, kind, value, text, interrupted, type);
  observers_.NotifyAll(&operation, nullptr);
  return S_OK;
}

// Only NotifyProgress has a percentage to give; here, as in the other notifications, -1.0 fills
// the value.
HRESULT VOQETrnWatershedObservable::NotifyBeforeWaterDrops() {
  return Notify(Operation::BeforeWaterDrops, -1.0, VOQUnicodeString(), false, WatershedType_Undefined);
}

HRESULT VOQETrnWatershedObservable::NotifyProgress(const double& percentage, const VOQUnicodeString& text) {
  return Notify(Operation::Progress, percentage, text, false, WatershedType_Undefined);
}

// Undefined is accepted here, unlike in NotifyComputationFailed, and this is the one notification
// that passes on an interrupted flag.
HRESULT VOQETrnWatershedObservable::NotifyComputationDone(const WatershedType& type, bool interrupted) {
  return Notify(Operation::ComputationDone, -1.0, VOQUnicodeString(), interrupted, type);
}

HRESULT VOQETrnWatershedObservable::NotifyComputationFailed(const WatershedType& type) {
  if (type == WatershedType_Undefined) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return Notify(Operation::ComputationFailed, -1.0, VOQUnicodeString(), false, type);
}

HRESULT VOQETrnWatershedObservable::NotifyEmptyResult() {
  return Notify(Operation::EmptyResult, -1.0, VOQUnicodeString(), false, WatershedType_Undefined);
}
