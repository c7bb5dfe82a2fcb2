#pragma once
// Markers at points of model space (x, y, z per point, single precision), each drawn as the
// symbol given (VOQSymbolType). The allocation mode is recorded; the primitive copies the
// coordinates whatever the mode. A null array or a count below 1 makes no marker.
#include <vector>

#include "VOQGraphicPrimitive.h"
#include "VOQSymbolType.h"

class VOQ3DMarkerGP : public VOQGraphicPrimitive {
  VOQDeclareClass
 public:
  VOQ3DMarkerGP(const float* points, int count, VOQSymbolType symbol, int allocation);

  int GetDimension() const override { return 3; }
  int GetNbPoints() const { return static_cast<int>(points_.size() / 3); }
  const std::vector<float>& GetPoints() const { return points_; }
  VOQSymbolType GetSymbol() const { return symbol_; }
  int GetAllocationMode() const { return allocation_; }

 protected:
  ~VOQ3DMarkerGP() override = default;

 private:
  std::vector<float> points_;
  VOQSymbolType symbol_;
  int allocation_;
};
