#pragma once
// A point that the stand-in's drafting generated in a view from a vertex of a body
// (IDMPoint2D): its view coordinates and the view geometry that holds it.
#include "IDMPoint2D.h"
#include "VOQMathPoint2D.h"

class VOQDftViewGeometry;

class VOQDftGeneratedPoint : public IDMPoint2D {
  VOQDeclareClass
 public:
  // A new point with one reference (the caller's) held by `parent` (plain pointer, may be
  // null); null when memory is exhausted.
  static VOQDftGeneratedPoint* Create(const VOQMathPoint2D& point, VOQDftViewGeometry* parent);

  HRESULT GetPointData(double xy[2]) override;
  HRESULT GetParent(VOQBaseUnknown** parent) override;

  const VOQMathPoint2D& GetPoint() const { return point_; }
  // Called by the view geometry when it lets the point go.
  void Detach() { parent_ = nullptr; }

 private:
  VOQDftGeneratedPoint(const VOQMathPoint2D& point, VOQDftViewGeometry* parent) : point_(point), parent_(parent) {}
  ~VOQDftGeneratedPoint() override = default;
  VOQMathPoint2D point_;
  VOQDftViewGeometry* parent_;  // plain: the geometry holds the point and detaches it
};
