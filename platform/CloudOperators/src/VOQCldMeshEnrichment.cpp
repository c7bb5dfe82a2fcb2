/*
 * Merges a point cloud into a seed mesh and hands the enriched mesh out as plain arrays. The
 * setters store copies of their input and mark the previous result as outdated; GetResult then
 * runs the enrichment on demand and converts what it kept. Both a seed and a cloud must be set
 * first, otherwise the run fails.
 */
#include "VOQCldMeshEnrichment.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "VOQFaultPoints.h"

VOQCldMeshEnrichment::VOQCldMeshEnrichment() = default;
VOQCldMeshEnrichment::~VOQCldMeshEnrichment() = default;

HRESULT VOQCldMeshEnrichment::SetPolygonSeed(const T_Mesh* seed) {
  if (!seed) return E_INVALIDARG;
  try {
    seed_.vertices = seed->vertices;
    seed_.triangles = seed->triangles;
    seed_.constrainedEdges.clear();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  hasSeed_ = true;
  // Every successful setter clears this flag, which makes the next GetResult compute afresh.
  ran_ = false;
  return S_OK;
}

HRESULT VOQCldMeshEnrichment::SetBodyToMerge(const T_Cloud* cloud) {
  if (!cloud || !cloud->IsPrepared()) return E_INVALIDARG;
  try {
    cloud_ = cloud->GetPoints();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  hasCloud_ = true;
  ran_ = false;
  return S_OK;
}

HRESULT VOQCldMeshEnrichment::SetProjectionMode(int mode, const VOQMathVector* direction) {
  if (mode == 0) {
    mode_ = 0;
  } else if (mode == 1) {
    if (!direction) return E_INVALIDARG;
    const double x = direction->GetX(), y = direction->GetY(), z = direction->GetZ();
    // A zero or non-finite vector gives no direction to project along; the mode in force is then
    // kept.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || (x == 0.0 && y == 0.0 && z == 0.0))
      return E_INVALIDARG;
    mode_ = 1;
    direction_ = {x, y, z};
  } else {
    return E_INVALIDARG;
  }
  ran_ = false;
  return S_OK;
}

HRESULT VOQCldMeshEnrichment::Run() {
  // The old result is dropped first, so a failed run leaves an empty mesh and not a stale one.
  result_ = VOQEditableMesh{};
  report_.clear();
  inserted_ = 0;
  if (!hasSeed_ || !hasCloud_) return E_FAIL;
  VOQMeshEnricher::Options options;
  options.projection = mode_ == 0 ? VOQMeshEnricher::Projection::Normal : VOQMeshEnricher::Projection::Direction;
  options.direction = direction_;
  options.tolerance = Tolerance;
  options.threshold = Threshold;
  try {
    VOQMeshEnricher::Result r = VOQMeshEnricher(std::move(options)).run(seed_, cloud_);
    result_ = std::move(r.mesh);
    report_ = std::move(r.points);
    inserted_ = static_cast<int>(r.inserted);
    return S_OK;
  } catch (const std::invalid_argument&) {
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT VOQCldMeshEnrichment::GetResult(int& nbPoints, float*& xyz, int& nbTriangles, int*& vertices) {
  nbPoints = 0;
  nbTriangles = 0;
  xyz = nullptr;
  vertices = nullptr;
  if (VOQFaultPoints::Hit("VOQCldMeshEnrichment::GetResult")) return E_FAIL;
  // The status is kept along with the result: after a failure, further calls return the same code
  // without running again until a setter succeeds.
  if (!ran_) {
    status_ = Run();
    ran_ = true;
  }
  if (FAILED(status_)) return status_;
  const std::size_t nv = result_.vertices.size(), nt = result_.triangles.size();
  // Both arrays pass to the caller, who must free them with delete[]. The extra element keeps the
  // size above zero for an empty mesh.
  float* points = new (std::nothrow) float[3 * nv + 1];
  int* triangles = new (std::nothrow) int[3 * nt + 1];
  if (!points || !triangles) {
    delete[] points;
    delete[] triangles;
    return E_OUTOFMEMORY;
  }
  for (std::size_t v = 0; v < nv; ++v)
    for (int k = 0; k < 3; ++k) points[3 * v + k] = static_cast<float>(result_.vertices[v][k]);
  // Vertex numbers go out counted from 1: an internal triangle 0, 1, 2 becomes 1, 2, 3.
  for (std::size_t t = 0; t < nt; ++t)
    for (int k = 0; k < 3; ++k) triangles[3 * t + k] = result_.triangles[t][k] + 1;
  nbPoints = static_cast<int>(nv);
  nbTriangles = static_cast<int>(nt);
  xyz = points;
  vertices = triangles;
  return S_OK;
}
