/*
 * Keeps one current layout for the whole process, guarded by a mutex, and one current window per
 * layout. Both are held by a counted reference that is swapped when a new one is set.
 */
#include "VOQFrmLayout.h"

#include <mutex>
#include <utility>

VOQImplementClass(VOQFrmLayout, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

struct Current {
  std::mutex lock;
  VOQFrmLayout* layout = nullptr;  // counted
};
Current& TheCurrent() {
  static Current* c = new Current;
  return *c;
}

}  // namespace

VOQFrmLayout* VOQFrmLayout::Create() { return new VOQFrmLayout; }

VOQFrmLayout::~VOQFrmLayout() { SetCurrentWindow(nullptr); }

// The pointer is not counted for the caller.
VOQFrmLayout* VOQFrmLayout::GetCurrentLayout() {
  Current& c = TheCurrent();
  std::lock_guard guard(c.lock);
  return c.layout;
}

void VOQFrmLayout::SetCurrentLayout(VOQFrmLayout* layout) {
  // Counted before the old one is released, so that setting the same layout again cannot destroy
  // it.
  if (layout) layout->AddRef();
  VOQFrmLayout* previous = nullptr;
  {
    Current& c = TheCurrent();
    std::lock_guard guard(c.lock);
    previous = std::exchange(c.layout, layout);
  }
  // Released outside the lock: the last release runs a destructor, and the mutex is not recursive.
  if (previous) previous->Release();
}

void VOQFrmLayout::SetCurrentWindow(VOQFrmWindow* window) {
  if (window) window->AddRef();
  if (VOQFrmWindow* previous = std::exchange(window_, window)) previous->Release();
}
