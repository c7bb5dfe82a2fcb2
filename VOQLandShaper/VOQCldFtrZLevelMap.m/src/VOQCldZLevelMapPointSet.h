#pragma once
// One section polyline handed to the platform smoother (smoothing mode 4): a point set of
// the platform, allocated with the geometric modeler's allocator, so that `new` answers null
// when memory is exhausted. Nothing else is added to the platform's set.
#include "VOQMathSetOfPointsND.h"
#include "VOQZEKVirtual.h"

class VOQCldZLevelMapPointSet : public VOQZEKVirtual, public VOQMathSetOfPointsND {
 public:
  explicit VOQCldZLevelMapPointSet(int dimension) : VOQMathSetOfPointsND(dimension) {}
  ~VOQCldZLevelMapPointSet() override;
};
