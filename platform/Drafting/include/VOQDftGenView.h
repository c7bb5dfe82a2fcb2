#pragma once
// A view of the stand-in's drafting while it is generated (VOQIDftGenView): its hidden-line
// removal, one element, and the geometry generated in it (VOQDftViewGeometry).
#include "VOQDftHlrView.h"
#include "VOQDftViewGeometry.h"
#include "VOQIDftGenView.h"

class VOQDftGenView : public VOQIDftGenView {
  VOQDeclareClass
 public:
  // A new view with empty geometry, one reference (the caller's); null when memory is
  // exhausted.
  static VOQDftGenView* Create();

  HRESULT GetHlrView(VOQIHlrView** hlr) override;
  VOQDftViewGeometry& GetGeometry() const { return *geometry_; }

 private:
  VOQDftGenView() = default;
  ~VOQDftGenView() override = default;
  VOQDftViewGeometry_var geometry_;
  VOQDftHlrView_var hlr_;
};
VOQDeclareHandle(VOQDftGenView);
