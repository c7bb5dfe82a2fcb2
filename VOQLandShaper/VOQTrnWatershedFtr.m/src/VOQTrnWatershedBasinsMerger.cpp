/*
 * Re-merges a watershed's basins for a depth threshold and refreshes their display in a body.
 * Merge removes the old basin display, has ComputeMerge rebuild the working set from a copy of the
 * unmerged one, then hands the working set to a displayer. The callback is polled between these
 * steps, and the factory and callback are borrowed for the object's life.
 */
#include "VOQTrnWatershedBasinsMerger.h"

#include <limits>

#include "VOQAssert.h"
#include "VOQTrnWatershedBasinsDisplayer.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedServices.h"

namespace {
constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedBasinsMerger";

HRESULT Reported(int line, HRESULT hr) {
  __OmyAssertionFailed(kSource, line);
  return hr;
}
}  // namespace

VOQTrnWatershedBasinsMerger::VOQTrnWatershedBasinsMerger(VOQGeoFactoryProtected* factory) : factory_(factory) {}

VOQTrnWatershedBasinsMerger::~VOQTrnWatershedBasinsMerger() {
  factory_ = nullptr;
  callback_ = nullptr;
}

HRESULT VOQTrnWatershedBasinsMerger::SetCallBack(VOQTrnWatershedFtrCallBack* callback) {
  callback_ = callback;
  return callback ? S_OK : Reported(__LINE__, E_UNEXPECTED);
}

bool VOQTrnWatershedBasinsMerger::Interrupted() const { return callback_ && callback_->IsInterrupted(); }

HRESULT VOQTrnWatershedBasinsMerger::ComputeMerge(const double& threshold, VOQTrnWatershedFtrSetOfBasins* working,
                                                  VOQTrnWatershedFtrSetOfBasins* unmerged,
                                                  VOQPolyBasinMergerOperator*& op) {
  op = nullptr;
  // Written as a negated comparison so that a NaN threshold is refused along with negative ones;
  // 0.0 passes.
  if (!(threshold >= 0.0) || !working || !unmerged) return Reported(__LINE__, E_UNEXPECTED);
  working->records.clear();
  // The minima start at infinity and the maxima at 0, so after a failed or interrupted run the set
  // shows empty bounds rather than those of the previous merge.
  working->minimumDepth = std::numeric_limits<double>::infinity();
  working->maximumDepth = 0.0;
  working->secondMinimumDepth = std::numeric_limits<double>::infinity();
  working->maximumFurtherFigure = 0.0;

  op = VOQPolyBasinMergerOperator::CreateInstance(working->GetMesh(), unmerged->segmentationData);
  if (!op) return Reported(__LINE__, E_UNEXPECTED);
  op->SetCallback(callback_);
  // The operator works on this copy, which keeps the unmerged set intact for the next threshold.
  VOQPolyWatershedSegmentationData_t merged = unmerged->segmentationData;
  const HRESULT hr = op->Run(merged, threshold);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  // Interrupted: the copy is left unmerged, so the working set keeps its basins.
  if (hr != S_OK) return S_FALSE;
  working->segmentationData = std::move(merged);
  working->ComputeBounds();
  return S_OK;
}

HRESULT VOQTrnWatershedBasinsMerger::Merge(const double& threshold, VOQCldBody* body,
                                           VOQTrnWatershedFtrSetOfBasins* working,
                                           VOQTrnWatershedFtrSetOfBasins* unmerged, VOQPolyBasinMergerOperator*& op,
                                           VOQTrnWatershedBasinMaps* maps) {
  op = nullptr;
  if (!(threshold >= 0.0) || !body) return Reported(__LINE__, E_UNEXPECTED);
  HRESULT hr = VOQTrnWatershedServices::CleanBasinVisuFromBody(body);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  if (Interrupted()) return E_FAIL;
  hr = ComputeMerge(threshold, working, unmerged, op);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  // An interrupted merge comes back as S_FALSE, which FAILED lets through, so it is tested apart
  // and answered without a report.
  if (hr != S_OK || Interrupted()) return E_FAIL;
  VOQTrnWatershedBasinsDisplayer displayer(factory_, callback_);
  hr = displayer.Display(working, body, maps);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  return S_OK;
}
