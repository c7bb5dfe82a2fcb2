#pragma once
// Excavation (cut) or embankment (fill) of a terrain cloud inside a closed curve, on the
// excavation kernel (VOQExcavationKernel).
//
// Construction: the geometric factory in which results are made (not counted; it must
// outlive the operator).
//
// SetParam(height, slope, tolerance, evaluationMode)
//   height: millimetres, depth of the bottom below the curve level (> 0 cut, < 0 fill, 0
//   flattens the inside at the curve level); slope: horizontal distance per unit of height
//   of the sides (run over rise, >= 0; 0 is a vertical side); tolerance: millimetres, in
//   plan: curve points closer than this are one point, and the curve is closed when its last
//   point is its first or lies within the tolerance of it (never less than the factory's
//   resolution, VOQCldTolerance::ResolutionG0); evaluationMode: the curve level L, 0 the
//   lowest z of the curve (so the pit is at least `height` deep all along its rim), 1 the
//   mean z of its points. The values are kept as given; E_INVALIDARG when one is out of its
//   range or not finite (Run then gives no result), S_OK otherwise. Before any SetParam:
//   height 0, slope 1, tolerance 0, mode 0.
//
// Run(cloud, curve)
//   The curve is the first polyline (wire) of the topological body `curve`, through its
//   vertices in order. The bottom B = L - height lies inside the curve in plan (even-odd
//   rule; a point on the curve is inside); the sides rise from the curve at the bottom level
//   with the slope: at plan distance d outside the curve the side surface is
//   S(d) = B + d / slope (B - d / slope for a fill). For a cut, points inside go down to the
//   bottom and points outside come down onto the side surface, never up: z' = min(z, B)
//   inside, min(z, S(d)) outside, so points far outside keep their z. A fill (negative
//   height) mirrors it: z' = max(z, B) and max(z, S(d)), never down. x and y never change.
//   The result is a new cloud body of the operator's factory holding a copy of each cell
//   that `cloud` lists itself (point sets, polylines, triangle meshes, and sets of polylines
//   with copies of their polylines), every point (active or not, keeping its number, active
//   flag, colour and symbol) moved as above; a mesh keeps its triangles, which stay valid in
//   plan. Vector sets are not carried over. The cells and the body are completed; `cloud`
//   stays untouched. The result belongs to the factory (not counted for the caller).
//   Null, with GetErrorText saying why: a null cloud or curve, a curve body without
//   polyline, an open curve, fewer than three distinct curve points or a curve of no area in
//   plan, a non-finite curve point, parameters out of range, a cloud without points, or a
//   failed creation (nothing is left in the factory then).
//   After a run: GetCurveLevel (L), GetBottomLevel (B), GetNbChangedPoints.
//   Cost: O(n m) for n points and m curve edges (the kernel skips the edges a point's side
//   slope cannot reach), O(n) memory.
#include <string>

#include "VOQTypes.h"

class VOQBody;
class VOQCldBody;
class VOQGeoFactory;

class VOQCldTopExcavationOper {
 public:
  explicit VOQCldTopExcavationOper(VOQGeoFactory* factory);
  ~VOQCldTopExcavationOper();
  VOQCldTopExcavationOper(const VOQCldTopExcavationOper&) = delete;
  VOQCldTopExcavationOper& operator=(const VOQCldTopExcavationOper&) = delete;

  HRESULT SetParam(double height, double slope, double tolerance, int evaluationMode);
  VOQCldBody* Run(VOQCldBody* cloud, VOQBody* curve);

  double GetCurveLevel() const { return curveLevel_; }
  double GetBottomLevel() const { return bottom_; }
  int GetNbChangedPoints() const { return changed_; }
  const std::string& GetErrorText() const { return error_; }

 private:
  VOQGeoFactory* factory_;  // borrowed
  double height_ = 0.0;
  double slope_ = 1.0;
  double tolerance_ = 0.0;
  int mode_ = 0;
  double curveLevel_ = 0.0;
  double bottom_ = 0.0;
  int changed_ = 0;
  std::string error_;
};
