/*
 * Keeps the result of a basin segmentation together with the feature's records on it, and copies
 * the two as a unit. Records point at basins inside the set's own segmentation data, so a copy has
 * to redirect them to its own basins; CopyFrom does this for both the copy constructor and the
 * assignment. The set holds one counted reference on its mesh, and the lookups by polygon run
 * linearly over the records.
 */
#include "VOQTrnWatershedFtrSetOfBasins.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

VOQTrnWatershedFtrSetOfBasins::VOQTrnWatershedFtrSetOfBasins()
    : minimumDepth(kInfinity), maximumDepth(0.0), secondMinimumDepth(kInfinity), maximumFurtherFigure(0.0) {}

VOQTrnWatershedFtrSetOfBasins::VOQTrnWatershedFtrSetOfBasins(const VOQTrnWatershedFtrSetOfBasins& source)
    : VOQTrnWatershedFtrSetOfBasins() {
  CopyFrom(source);
  // SetMesh takes over a reference without adding one, so the copy has to bring its own.
  if (source.mesh_) source.mesh_->AddRef();
  SetMesh(source.mesh_);
}

VOQTrnWatershedFtrSetOfBasins& VOQTrnWatershedFtrSetOfBasins::operator=(const VOQTrnWatershedFtrSetOfBasins& source) {
  if (this == &source) return *this;
  CopyFrom(source);
  // The reference is added before SetMesh releases the held one: when both sets share a mesh, its
  // count cannot reach zero in between.
  if (source.mesh_) source.mesh_->AddRef();
  SetMesh(source.mesh_);
  return *this;
}

VOQTrnWatershedFtrSetOfBasins::~VOQTrnWatershedFtrSetOfBasins() {
  SetMesh(nullptr);
  body = nullptr;
}

void VOQTrnWatershedFtrSetOfBasins::SetMesh(VOQIPolyMesh* mesh) {
  // The new pointer is in place before the old mesh is released. Passing the mesh already held
  // uses up the caller's reference, and null just lets go.
  if (VOQIPolyMesh* held = std::exchange(mesh_, mesh)) held->Release();
}

void VOQTrnWatershedFtrSetOfBasins::CopyFrom(const VOQTrnWatershedFtrSetOfBasins& source) {
  segmentationData = source.segmentationData;
  minimumDepth = source.minimumDepth;
  maximumDepth = source.maximumDepth;
  secondMinimumDepth = source.secondMinimumDepth;
  maximumFurtherFigure = source.maximumFurtherFigure;
  body = source.body;
  records = source.records;
  // The source's records point into the source's segmentation: each is moved to the basin of
  // the same id in this set's copy, which both maps hold in the same order.
  std::vector<std::pair<const VOQPolyWatershedBasin_t*, VOQPolyWatershedBasin_t*>> moves;
  moves.reserve(segmentationData.basins.size());
  auto mine = segmentationData.basins.begin();
  for (auto theirs = source.segmentationData.basins.begin(); theirs != source.segmentationData.basins.end();
       ++theirs, ++mine)
    moves.emplace_back(&theirs->second, &mine->second);
  // Sorted by the source basin's address, so that each record finds its partner by binary search.
  std::sort(moves.begin(), moves.end());
  for (VOQTrnWatershedFtrBasin& record : records) {
    auto move = std::lower_bound(moves.begin(), moves.end(), record.record,
                                 [](const auto& m, const VOQPolyWatershedBasin_t* p) { return m.first < p; });
    // A record that pointed to basin 7 of the source now points to basin 7 of this copy. A null
    // pointer, or one to a basin outside the source's data, stays as it is.
    if (move != moves.end() && move->first == record.record) record.record = move->second;
  }
}

HRESULT VOQTrnWatershedFtrSetOfBasins::GetFtrBasin(VOQCldPolygon* polygon, Records::iterator& found) {
  // The first match counts, so a null polygon finds the first record without a polygon. On E_FAIL
  // the iterator is the end and must not be dereferenced.
  found = std::find_if(records.begin(), records.end(),
                       [polygon](const VOQTrnWatershedFtrBasin& r) { return r.polygon == polygon; });
  return found != records.end() ? S_OK : E_FAIL;
}

HRESULT VOQTrnWatershedFtrSetOfBasins::GetGeoAttr(const VOQCldPolygon* polygon, double& depth, double& perimeter,
                                                  double& area, double& longestPathLength) const {
  auto found = std::find_if(records.begin(), records.end(),
                            [polygon](const VOQTrnWatershedFtrBasin& r) { return r.polygon == polygon; });
  // Both refusals come before the first write, so the caller's four values stay untouched on
  // E_FAIL.
  if (found == records.end() || !found->record) return E_FAIL;
  depth = found->record->depth;
  perimeter = found->record->perimeter;
  area = found->record->area;
  longestPathLength = found->longestPathLength;
  return S_OK;
}

void VOQTrnWatershedFtrSetOfBasins::ComputeBounds() {
  // The starting values give way to the first basin: depths 3 and 8 give 3 and 8 as bounds.
  // Without basins the minimum stays infinite and lies above the maximum of 0.
  minimumDepth = kInfinity;
  maximumDepth = 0.0;
  secondMinimumDepth = kInfinity;
  maximumFurtherFigure = 0.0;
  for (const auto& [id, basin] : segmentationData.basins) {
    minimumDepth = std::min(minimumDepth, basin.depth);
    maximumDepth = std::max(maximumDepth, basin.depth);
    secondMinimumDepth = std::min(secondMinimumDepth, basin.depth);
    maximumFurtherFigure = std::max(maximumFurtherFigure, basin.relief);
  }
}

std::vector<std::int32_t> VOQTrnWatershedFtrSetOfBasins::GetBasinIds(const VOQPolyWatershedSegmentationData_t& data) {
  std::vector<std::int32_t> ids;
  ids.reserve(data.basins.size());
  for (const auto& entry : data.basins) ids.push_back(entry.first);
  return ids;
}
