/*
 * Keeps a list of listeners and passes warnings to them in the order they registered. Listeners
 * are told apart by pointer, and each is in the list at most once.
 */
#include "VOQMmiGlobalDispatcherExt.h"

#include <algorithm>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"

VOQImplementClass(VOQMmiGlobalDispatcherExt, TypeOfClass_DataExtension, VOQIMmiGlobalDispatcher, "VOQSpecObject")

HRESULT VOQMmiGlobalDispatcherExt::AddGlobalListener(VOQIMmiGlobalListener* listener) {
  if (!listener || VOQFaultPoints::Hit("VOQIMmiGlobalDispatcher::AddGlobalListener")) return E_FAIL;
  // Adding a listener again succeeds without a second entry, so one removal is enough and a
  // warning reaches it once.
  if (!HasListener(listener)) listeners_.emplace_back(listener);
  return S_OK;
}

HRESULT VOQMmiGlobalDispatcherExt::RemoveGlobalListener(VOQIMmiGlobalListener* listener) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const VOQIMmiGlobalListener_var& l) { return l.get() == listener; });
  // Removing null or a listener that is not registered fails, unlike adding one twice.
  if (!listener || it == listeners_.end()) return E_FAIL;
  listeners_.erase(it);
  return S_OK;
}

bool VOQMmiGlobalDispatcherExt::HasListener(const VOQIMmiGlobalListener* listener) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const VOQIMmiGlobalListener_var& l) { return l.get() == listener; });
}

// A failing listener does not stop the others; the result is E_FAIL if at least one failed. A
// listener removed during the sending still hears this warning, and one added hears the next.
HRESULT VOQMmiGlobalDispatcherExt::SendWarning(VOQMmrWarning& warning) {
  HRESULT result = S_OK;
  // A listener may register or remove listeners while it hears the warning.
  const std::vector<VOQIMmiGlobalListener_var> listeners = listeners_;
  for (const VOQIMmiGlobalListener_var& l : listeners)
    if (FAILED(l->OnWarning(&warning))) result = E_FAIL;
  return result;
}

namespace {
VOQBaseUnknown* NewDispatcher() { return new VOQMmiGlobalDispatcherExt; }
VOQBaseUnknown* CreateDispatcher(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQMmiGlobalDispatcherExt::MetaObject(), VOQIMmiGlobalDispatcher::ClassId(),
                     &NewDispatcher);
}
// Built during static initialisation, with CreateDispatcher as the creation function for this
// class and interface.
VOQFillDictionary dispatcherEntry{VOQMmiGlobalDispatcherExt::MetaObject(), VOQIMmiGlobalDispatcher::MetaObject(),
                                  &CreateDispatcher, nullptr, 1};
}  // namespace
