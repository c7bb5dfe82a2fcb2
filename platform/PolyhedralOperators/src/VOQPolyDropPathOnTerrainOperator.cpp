/*
 * Traces drop paths over a terrain mesh once two set-up stages have run. InitFlowModel builds the
 * flow model and checks it against the sinks kept from the segmentation data, then
 * InitFaceDirections makes a tracer on that model. The path queries go through the tracer and fail
 * while there is none. A new InitFlowModel drops the old tracer, so InitFaceDirections has to
 * follow it again.
 */
#include "VOQPolyDropPathOnTerrainOperator.h"

#include "VOQFaultPoints.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQTinDropTracer.h"

VOQPolyDropPathOnTerrainOperator* VOQPolyDropPathOnTerrainOperator::CreateInstance(
    const VOQIPolyMesh* mesh, const VOQTolerance& tolerance, const VOQPolyWatershedSegmentationData_t& data,
    VOQIPolyMesh*& dropMesh) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyDropPathOnTerrainOperator::CreateInstance")) return nullptr;
  auto* op = new VOQPolyDropPathOnTerrainOperator(mesh, tolerance, data);
  // Set on success alone: after a null return the caller's pointer keeps its former value.
  dropMesh = op->mesh_.Get();
  return op;
}

VOQPolyDropPathOnTerrainOperator::VOQPolyDropPathOnTerrainOperator(const VOQIPolyMesh* mesh,
                                                                   const VOQTolerance& tolerance,
                                                                   const VOQPolyWatershedSegmentationData_t& data)
    : mesh_(mesh), tolerance_(tolerance), sinks_(data.sinks) {}

VOQPolyDropPathOnTerrainOperator::~VOQPolyDropPathOnTerrainOperator() = default;

HRESULT VOQPolyDropPathOnTerrainOperator::InitFlowModel(int options) {
  if (options != 0) return E_INVALIDARG;
  // Both go before the build, so a failed call leaves no model or tracer of an earlier one in use.
  tracer_.reset();
  model_.reset();
  auto model = std::make_shared<VOQTinFlowModel>();
  if (model->Build(*mesh_, nullptr, true) != S_OK || model->GetNbUsedTriangles() == 0) return E_FAIL;
  // A sink must be a used vertex with successor 0. One that still flows on shows that the
  // segmentation and this model disagree.
  for (const auto& [sink, basin] : sinks_)
    if (!model->IsVertexUsed(sink) || model->GetSuccessor(sink) != 0) return E_FAIL;
  model_ = std::move(model);
  return S_OK;
}

HRESULT VOQPolyDropPathOnTerrainOperator::InitFaceDirections() {
  if (!model_) return E_FAIL;
  tracer_ = std::make_unique<VOQTinDropTracer>(model_, tolerance_.GetResolutionLength());
  return S_OK;
}

HRESULT VOQPolyDropPathOnTerrainOperator::ComputeDropPath(const VOQMathPoint& q, int triangle, int mode,
                                                          VOQPolyDropPath& path) const {
  if (mode != 1) return E_INVALIDARG;
  if (!tracer_) return E_FAIL;
  return tracer_->Trace(q, triangle, tolerance_.GetToleranceLength(), path);
}

HRESULT VOQPolyDropPathOnTerrainOperator::ComputeDropPathFromVertex(int vertex, VOQPolyDropPath& path) const {
  if (!tracer_) return E_FAIL;
  return tracer_->TraceFromVertex(vertex, path);
}

int VOQPolyDropPathOnTerrainOperator::GetEdgeTriangle(int a, int b) const {
  // The tracer is made from a non-null model and both are reset together, so testing tracer_ first
  // also covers model_.
  return tracer_ && model_->IsVertexUsed(a) ? tracer_->EdgeTriangle(a, b) : 0;
}
