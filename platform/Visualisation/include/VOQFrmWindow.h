#pragma once
// A window of the host's application frame, showing one 3D viewer (or none).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"
#include "VOQViewer.h"

class VOQFrmWindow : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // A new window (the caller's one reference) showing `viewer` (a reference is kept; may be
  // null); null when memory is exhausted.
  static VOQFrmWindow* Create(VOQViewer* viewer);

  // The viewer, not counted; null when the window shows none.
  VOQViewer* GetViewer() const { return viewer_; }

 protected:
  explicit VOQFrmWindow(VOQViewer* viewer);
  ~VOQFrmWindow() override;

 private:
  VOQViewer* viewer_;  // counted
};
VOQDeclareHandle(VOQFrmWindow);
