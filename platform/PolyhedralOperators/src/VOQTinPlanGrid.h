#pragma once
// A uniform grid over the plan of a TIN's used triangles, each listed in the cells its plan
// box meets (about two triangles per cell), for finding the triangles under a point or along
// a segment in plan.
#include <vector>

#include "VOQTinFlowModel.h"

class VOQTinPlanGrid {
 public:
  explicit VOQTinPlanGrid(const VOQTinFlowModel& model);

  // The lowest-numbered used triangle whose closed plan holds (x, y), or 0.
  int Locate(double x, double y) const;
  // Appends the used triangles whose closed plan meets the closed segment from (ax, ay) to
  // (bx, by), ascending, each once.
  void Crossed(double ax, double ay, double bx, double by, std::vector<int>& out) const;

 private:
  template <class F>
  void ForCells(int i0, int i1, int j0, int j1, F&& f) const;
  int CellX(double x) const;
  int CellY(double y) const;

  const VOQTinFlowModel& model_;
  double x0_ = 0.0, y0_ = 0.0, cell_ = 1.0;
  int nx_ = 0, ny_ = 0;
  std::vector<int> first_;  // per cell, into triangles_; nx * ny + 1 entries
  std::vector<int> triangles_;
};
