#pragma once
// The element of a view of the stand-in's drafting (VOQIDftElementInView): the view's
// generated geometry.
#include "VOQDftViewGeometry.h"
#include "VOQIDftElementInView.h"

class VOQDftElementInView : public VOQIDftElementInView {
  VOQDeclareClass
 public:
  // A new element over `geometry` (a reference is kept), one reference for the caller; null
  // when memory is exhausted.
  static VOQDftElementInView* Create(VOQDftViewGeometry* geometry);

  HRESULT GetElement(VOQBaseUnknown** element) override;

 private:
  explicit VOQDftElementInView(VOQDftViewGeometry* geometry) : geometry_(geometry) {}
  ~VOQDftElementInView() override = default;
  VOQDftViewGeometry_var geometry_;
};
VOQDeclareHandle(VOQDftElementInView);
