/*
 * Ties a window to its viewer, which may be null, by a reference held until the window is
 * destroyed.
 */
#include "VOQFrmWindow.h"

VOQImplementClass(VOQFrmWindow, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQFrmWindow* VOQFrmWindow::Create(VOQViewer* viewer) { return new VOQFrmWindow(viewer); }

VOQFrmWindow::VOQFrmWindow(VOQViewer* viewer) : viewer_(viewer) {
  if (viewer_) viewer_->AddRef();
}

VOQFrmWindow::~VOQFrmWindow() {
  if (viewer_) viewer_->Release();
}
