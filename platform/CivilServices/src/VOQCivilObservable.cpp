#include "VOQCivilObservable.h"

#include <algorithm>

bool VOQCivilObservable::Holds(const VOQBaseUnknown* observer) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [&](const VOQBaseUnknown_var& held) { return held.get() == observer; });
}

HRESULT VOQCivilObservable::Add(VOQBaseUnknown* observer) {
  if (!observer) return E_INVALIDARG;
  if (Holds(observer)) return S_FALSE;
  observers_.emplace_back(observer);
  return S_OK;
}

HRESULT VOQCivilObservable::Remove(VOQBaseUnknown* observer) {
  if (!observer) return E_INVALIDARG;
  auto held = std::find_if(observers_.begin(), observers_.end(),
                           [&](const VOQBaseUnknown_var& h) { return h.get() == observer; });
  if (held == observers_.end()) return S_FALSE;
  // The entry leaves the list before its reference goes, so an observer whose last
  // reference this was may reach the list from its destructor.
  VOQBaseUnknown_var released = std::move(*held);
  observers_.erase(held);
  return S_OK;
}

HRESULT VOQCivilObservable::NotifyAll(VOQCivilInvokeOperation* operation, void*) {
  if (!operation) return E_INVALIDARG;
  // A copy of the handles: the observers of this notification stay alive, and an Invoke that
  // changes the list changes what the next notification reaches.
  const std::vector<VOQBaseUnknown_var> now = observers_;
  HRESULT result = S_OK;
  for (const VOQBaseUnknown_var& observer : now)
    if (FAILED(operation->Invoke(observer.get()))) result = S_FALSE;
  return result;
}
