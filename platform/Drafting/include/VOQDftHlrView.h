#pragma once
// The hidden-line removal of a view of the stand-in's drafting (VOQIHlrView): the view's
// one element.
#include "VOQDftElementInView.h"
#include "VOQIHlrView.h"

class VOQDftHlrView : public VOQIHlrView {
  VOQDeclareClass
 public:
  // A new one over `element` (a reference is kept), one reference for the caller; null when
  // memory is exhausted.
  static VOQDftHlrView* Create(VOQDftElementInView* element);

  HRESULT GetElementInView(VOQIDftElementInView** element) override;

 private:
  explicit VOQDftHlrView(VOQDftElementInView* element) : element_(element) {}
  ~VOQDftHlrView() override = default;
  VOQDftElementInView_var element_;
};
VOQDeclareHandle(VOQDftHlrView);
