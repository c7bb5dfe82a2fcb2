#pragma once
// The civil-engineering observer list: the objects registered to hear an observable's
// notifications, each held by one counted reference, kept in registration order.
//
// Add(observer)
//   S_OK: registered at the end of the list, with a reference taken on it. S_FALSE: the
//   same pointer is registered already (it keeps its one entry and place). E_INVALIDARG for
//   null.
// Remove(observer)
//   S_OK: unregistered, its reference released. S_FALSE: the pointer is not registered.
//   E_INVALIDARG for null.
// NotifyAll(operation, reserved)
//   Calls operation->Invoke(observer) once for each observer, in registration order, on the
//   caller's thread. A failing Invoke does not stop the others. The observers notified are
//   those registered when the call begins, each kept alive until its Invoke returns, so an
//   observer may add or remove observers (itself included) from its Invoke: the change holds
//   from the next notification. S_OK when every Invoke succeeded (also for an empty list);
//   S_FALSE when at least one failed; E_INVALIDARG for a null operation. `reserved` is the
//   host's second argument, which every caller passes as null; it is not read.
//   Cost: O(n) for n observers, plus what their Invoke does.
//
// Pointers are compared as given: an observer is removed with the pointer it was added with.
// Destroying the list releases every observer. Not copyable; one thread at a time.
#include <vector>

#include "VOQCivilInvokeOperation.h"
#include "VOQVar.h"

class VOQCivilObservable {
 public:
  VOQCivilObservable() = default;
  ~VOQCivilObservable() = default;
  VOQCivilObservable(const VOQCivilObservable&) = delete;
  VOQCivilObservable& operator=(const VOQCivilObservable&) = delete;

  HRESULT Add(VOQBaseUnknown* observer);
  HRESULT Remove(VOQBaseUnknown* observer);
  HRESULT NotifyAll(VOQCivilInvokeOperation* operation, void* reserved);

  int GetNbObservers() const { return static_cast<int>(observers_.size()); }
  // True when `observer` is registered.
  bool Holds(const VOQBaseUnknown* observer) const;

 private:
  std::vector<VOQBaseUnknown_var> observers_;
};
