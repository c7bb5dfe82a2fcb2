#pragma once
// The generation settings of a view of the stand-in's drafting (VOQIGenerSpec): no
// clipping, or a clipping polygon, or a clipping circle, set by whoever defines the view.
#include <vector>

#include "VOQIGenerSpec.h"

class VOQDftGenerSpec : public VOQIGenerSpec {
  VOQDeclareClass
 public:
  // New settings without clipping, with one reference (the caller's); null when
  // memory is exhausted.
  static VOQDftGenerSpec* Create();

  int IsClipped() override { return clipping_ != Clipping::None; }
  HRESULT GetClippingProfile(int& circle, VOQListPtrVOQMathPoint2D& points, double& radius) override;

  // A polygon of at least 3 finite view points; E_INVALIDARG (clipping unchanged) otherwise.
  HRESULT SetClippingPolygon(const std::vector<VOQMathPoint2D>& polygon);
  // A circle of a finite centre and a finite radius above 0; E_INVALIDARG otherwise.
  HRESULT SetClippingCircle(const VOQMathPoint2D& centre, double radius);
  void RemoveClipping();

 private:
  VOQDftGenerSpec() = default;
  ~VOQDftGenerSpec() override = default;
  enum class Clipping { None, Polygon, Circle };
  Clipping clipping_ = Clipping::None;
  std::vector<VOQMathPoint2D> points_;
  double radius_ = 0.0;
};
VOQDeclareHandle(VOQDftGenerSpec);
