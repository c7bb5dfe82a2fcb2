/*
 * Keeps two process-wide viewers, the selected and the current one, and gives each viewer an
 * environment name with a change counter. Both setters run through Replace, which swaps a counted
 * reference under one lock. The getters return the pointer without adding a reference.
 */
#include "VOQViewer.h"

#include <mutex>
#include <utility>

VOQImplementClass(VOQViewer, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

struct Viewers {
  std::mutex lock;
  VOQViewer* selected = nullptr;  // counted
  VOQViewer* current = nullptr;   // counted
};
Viewers& TheViewers() {
  // Allocated once and not deleted, so the slots stay usable while other statics are destroyed at
  // exit.
  static Viewers* v = new Viewers;
  return *v;
}

void Replace(VOQViewer* Viewers::*slot, VOQViewer* viewer) {
  if (viewer) viewer->AddRef();
  VOQViewer* previous = nullptr;
  {
    Viewers& v = TheViewers();
    std::lock_guard guard(v.lock);
    previous = std::exchange(v.*slot, viewer);
  }
  // Released outside the lock: a destructor run here could call back into these functions, and the
  // mutex is not recursive.
  if (previous) previous->Release();
}

}  // namespace

VOQViewer* VOQViewer::Create() { return new VOQViewer; }

VOQViewer* VOQViewer::GetSelectedViewer() {
  Viewers& v = TheViewers();
  std::lock_guard guard(v.lock);
  return v.selected;
}

VOQViewer* VOQViewer::GetCurrentViewer() {
  Viewers& v = TheViewers();
  std::lock_guard guard(v.lock);
  return v.current;
}

void VOQViewer::SetSelectedViewer(VOQViewer* viewer) { Replace(&Viewers::selected, viewer); }

void VOQViewer::SetCurrentViewer(VOQViewer* viewer) { Replace(&Viewers::current, viewer); }

HRESULT VOQViewer::SetInfiniteEnvironment(const char* name) {
  if (!name || !*name) return E_INVALIDARG;
  environment_ = name;
  // Rises on each accepted call, even when the name stays the same.
  ++changes_;
  return S_OK;
}
