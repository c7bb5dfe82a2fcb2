/*
 * Works out a height for each used vertex in which flat areas get a slight slope, without writing
 * to the mesh. Run takes flat distances from a flow model and raises each vertex by its distance
 * times a step smaller than the gaps between the existing heights. GetHeight then serves the
 * heights of the last successful Run.
 */
#include "VOQPolyFlatAreaTilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VOQFaultPoints.h"
#include "VOQTinFlowModel.h"

VOQPolyFlatAreaTilter* VOQPolyFlatAreaTilter::CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyFlatAreaTilter::CreateInstance")) return nullptr;
  return new VOQPolyFlatAreaTilter(mesh, tolerance);
}

VOQPolyFlatAreaTilter::VOQPolyFlatAreaTilter(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance)
    : mesh_(mesh), tolerance_(tolerance) {}

VOQPolyFlatAreaTilter::~VOQPolyFlatAreaTilter() = default;

HRESULT VOQPolyFlatAreaTilter::Run() {
  if (VOQFaultPoints::Hit("VOQPolyFlatAreaTilter::Run")) return E_FAIL;
  VOQTinFlowModel model;
  if (model.Build(*mesh_) != S_OK) return E_FAIL;
  const int nV = model.GetNbVertices();
  std::vector<double> z;
  int deepest = 0;
  for (int v = 1; v <= nV; ++v)
    if (model.IsVertexUsed(v)) {
      z.push_back(model.GetPosition(v).z);
      deepest = std::max(deepest, model.GetFlatDistance(v));
    }
  std::sort(z.begin(), z.end());
  double gap = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < z.size(); ++i)
    if (z[i] > z[i - 1]) gap = std::min(gap, z[i] - z[i - 1]);
  // The gap stays infinite when no two used vertices differ in height.
  if (!std::isfinite(gap)) gap = tolerance_.GetResolutionLength() > 0.0 ? tolerance_.GetResolutionLength() : 1.0;
  // The largest raise, step * deepest, stays below half the gap, so a raised vertex does not reach
  // the next height. With gap 1 and deepest 3 the step is 0.125 and the largest raise 0.375.
  const double step = gap / (2.0 * (deepest + 1));
  // NaN marks index 0 and unused vertices, which GetHeight refuses.
  std::vector<double> heights(static_cast<std::size_t>(nV) + 1, std::numeric_limits<double>::quiet_NaN());
  int tilted = 0;
  for (int v = 1; v <= nV; ++v) {
    if (!model.IsVertexUsed(v)) continue;
    const int d = model.GetFlatDistance(v);
    heights[v] = model.GetPosition(v).z + step * d;
    tilted += d > 0;
  }
  // Results are stored after the last failure exit, so a failed rerun keeps the earlier ones.
  heights_ = std::move(heights);
  step_ = step;
  tilted_ = tilted;
  ran_ = true;
  return S_OK;
}

HRESULT VOQPolyFlatAreaTilter::GetHeight(int vertex, double& z) const {
  if (!ran_) return E_FAIL;
  if (vertex < 1 || vertex >= static_cast<int>(heights_.size()) || std::isnan(heights_[vertex])) return E_INVALIDARG;
  z = heights_[vertex];
  return S_OK;
}
