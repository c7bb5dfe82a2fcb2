#pragma once
// The layout of the host's application frame: its windows' arrangement, of which the stand-in
// keeps the current window. There is at most one current layout, process-wide, null until
// the host (or a test) sets one.
#include "VOQBaseUnknown.h"
#include "VOQFrmWindow.h"
#include "VOQVar.h"

class VOQFrmLayout : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // A new layout without current window (the caller's one reference); null when memory is
  // exhausted.
  static VOQFrmLayout* Create();

  // The current layout, not counted; null when there is none.
  static VOQFrmLayout* GetCurrentLayout();
  // Makes `layout` the current one (a reference is kept until another is set); null leaves
  // none.
  static void SetCurrentLayout(VOQFrmLayout* layout);

  // The current window, not counted; null when there is none.
  VOQFrmWindow* GetCurrentWindow() const { return window_; }
  // Makes `window` the current one (a reference is kept); null leaves none.
  void SetCurrentWindow(VOQFrmWindow* window);

 protected:
  VOQFrmLayout() = default;
  ~VOQFrmLayout() override;

 private:
  VOQFrmWindow* window_ = nullptr;  // counted
};
VOQDeclareHandle(VOQFrmLayout);
