#pragma once
// A line of model space through points given in single precision (x, y, z per point).
//
// Line type: 0 separate segments (points 1-2, 3-4, ...; an odd last point is left out),
// 1 a polyline through the points in order, 2 a closed polyline (the last point joined to
// the first). Any other type is recorded and drawn as 1. The allocation mode is recorded;
// the primitive copies the coordinates whatever the mode.
//
// A null array or a count below 1 makes an empty line. Cost: O(count) to copy.
#include <vector>

#include "VOQGraphicPrimitive.h"

class VOQ3DLineGP : public VOQGraphicPrimitive {
  VOQDeclareClass
 public:
  VOQ3DLineGP(const float* points, int count, int allocation, int lineType);

  int GetDimension() const override { return 3; }
  int GetNbPoints() const { return static_cast<int>(points_.size() / 3); }
  // x, y, z of every point, 3 floats per point.
  const std::vector<float>& GetPoints() const { return points_; }
  int GetLineType() const { return lineType_; }
  int GetAllocationMode() const { return allocation_; }

 protected:
  ~VOQ3DLineGP() override = default;

 private:
  std::vector<float> points_;
  int allocation_;
  int lineType_;
};
