/*
 * Finds the longest way that water takes to the end of a sink's flow. Prepare measures the length
 * from each used vertex down to the end of its way and notes the farthest vertex for each end.
 * GetLongestPath then starts at that farthest vertex and replays the steps as segments. Both move
 * through Next, which follows the flow model and, at a sink, the spills in the extender's forest,
 * so Prepare has to run first and the forest must stay the same between the two.
 */
#include "VOQPolyLongestPathInBasinOper.h"

#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyWatershedPathExtender.h"
#include "VOQPolyWatershedSegmentationData_t.h"

namespace {

double Distance(const VOQTinFlowModel::Position& a, const VOQTinFlowModel::Position& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

VOQPolyLongestPathInBasinOper* VOQPolyLongestPathInBasinOper::CreateInstance(
    const VOQIPolyMesh* mesh, const VOQTolerance& tolerance, const std::vector<int>& ids,
    const VOQPolyWatershedSegmentationOperator*, const VOQPolyDropPathOnTerrainOperator* drop,
    const VOQPolyWatershedSegmentationData_t& working, const VOQPolyWatershedPathExtender* extender) {
  // The drop operator's flow model is fetched at construction, so its InitFlowModel must have
  // succeeded before this call.
  if (!drop || !drop->GetFlowModel() || VOQFaultPoints::Hit("VOQPolyLongestPathInBasinOper::CreateInstance"))
    return nullptr;
  return new VOQPolyLongestPathInBasinOper(mesh, tolerance, ids, drop, working, extender);
}

VOQPolyLongestPathInBasinOper::VOQPolyLongestPathInBasinOper(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance,
                                                             const std::vector<int>& ids,
                                                             const VOQPolyDropPathOnTerrainOperator* drop,
                                                             const VOQPolyWatershedSegmentationData_t& working,
                                                             const VOQPolyWatershedPathExtender* extender)
    : mesh_(mesh), tolerance_(tolerance), ids_(ids), drop_(drop), extender_(extender), model_(drop->GetFlowModel()),
      sinks_(working.sinks) {}

VOQPolyLongestPathInBasinOper::~VOQPolyLongestPathInBasinOper() = default;

int VOQPolyLongestPathInBasinOper::Next(int v, bool& spill) const {
  spill = false;
  // A successor in the flow model wins; the forest is asked just for vertices that have none.
  if (const int s = model_->GetSuccessor(v)) return s;
  if (!extender_) return 0;
  const auto& sinks = extender_->GetUnmergedData().sinks;
  const auto it = sinks.find(v);
  if (it == sinks.end()) return 0;
  const auto& forest = extender_->GetForest();
  // A basin number outside the forest, or a basin that joins no other (into is 0), ends the way
  // here.
  if (it->second < 1 || it->second >= static_cast<int>(forest.size()) || forest[it->second].into == 0) return 0;
  spill = true;
  return forest[it->second].to;
}

HRESULT VOQPolyLongestPathInBasinOper::Prepare(const VOQPolyWatershedSegmentationData_t& working) {
  sinks_ = working.sinks;
  const VOQTinFlowModel& m = *model_;
  const int nV = m.GetNbVertices();
  // -1 means not measured yet. 0 cannot serve for that, as it is the true distance of a way's end.
  distance_.assign(static_cast<std::size_t>(nV) + 1, -1.0);
  end_.assign(static_cast<std::size_t>(nV) + 1, 0);
  // Each vertex once: walk down to a vertex already known (or the way's end), then fill the
  // walk back up. Spills join ways that the forest keeps free of cycles; a vertex met again
  // on the walk (a broken forest) ends the way there.
  std::vector<int> walk;
  std::vector<unsigned char> onWalk(static_cast<std::size_t>(nV) + 1, 0);
  for (int v = 1; v <= nV; ++v) {
    if (!m.IsVertexUsed(v) || distance_[v] >= 0.0) continue;
    walk.clear();
    int u = v;
    bool spill;
    // The first pass always takes v, which is unmeasured and on no walk, so the walk is not empty
    // when its last vertex is read below.
    while (u != 0 && distance_[u] < 0.0 && !onWalk[u]) {
      walk.push_back(u);
      onWalk[u] = 1;
      u = Next(u, spill);
    }
    double d = 0.0;
    int end = walk.back();
    if (u != 0 && distance_[u] >= 0.0) {
      d = distance_[u] + Distance(m.GetPosition(walk.back()), m.GetPosition(u));
      end = end_[u];
    } else {
      d = 0.0;
    }
    // The last vertex of the walk: either the way's end (distance 0) or one step above u.
    for (std::size_t i = walk.size(); i-- > 0;) {
      const int w = walk[i];
      // The last vertex takes d as it stands and each earlier one adds its own step. If the walk
      // 5, 7, 9 joins a vertex of distance 4 by a step of 2, vertex 9 gets 6, and with a step of 3
      // from 7 to 9 vertex 7 gets 9.
      if (i + 1 < walk.size()) d += Distance(m.GetPosition(w), m.GetPosition(walk[i + 1]));
      distance_[w] = d;
      end_[w] = end;
      // Unmarking while filling leaves the array clear for the next walk without a full reset.
      onWalk[w] = 0;
    }
  }
  farthest_.assign(static_cast<std::size_t>(nV) + 1, 0);
  for (int v = 1; v <= nV; ++v) {
    if (!m.IsVertexUsed(v)) continue;
    int& best = farthest_[end_[v]];
    // Vertices come in ascending order and the comparison is strict, so the lowest number wins
    // among equally far ones.
    if (best == 0 || distance_[v] > distance_[best]) best = v;
  }
  prepared_ = true;
  return S_OK;
}

HRESULT VOQPolyLongestPathInBasinOper::GetLongestPath(int sinkVertex, VOQPolyDropPath& path, int option) const {
  if (option != 0) return E_INVALIDARG;
  if (!prepared_ || !sinks_.count(sinkVertex) || !model_->IsVertexUsed(sinkVertex)) return E_FAIL;
  // A sink that spills has its end further down, so the path is the longest one to that end and
  // need not pass through sinkVertex.
  const int start = farthest_[end_[sinkVertex]];
  if (start == 0) return E_FAIL;
  const VOQTinFlowModel& m = *model_;
  VOQPolyDropPath out;
  std::shared_ptr<const VOQPolyMeshElement> from =
      std::make_shared<const VOQPolyMeshElement>(VOQPolyMeshElement{VOQPolyMeshElement::Vertex, start, 0});
  // When the farthest vertex is the end itself the loop does not run, and the result is an empty
  // path with S_OK.
  for (int v = start; v != end_[sinkVertex];) {
    bool spill;
    const int next = Next(v, spill);
    // A way without repeats has fewer segments than the mesh has vertices, so the size test stops
    // a walk that goes in circles.
    if (next == 0 || out.size() > static_cast<std::size_t>(m.GetNbVertices())) break;
    VOQPolyDropSegment seg;
    const VOQTinFlowModel::Position &a = m.GetPosition(v), &b = m.GetPosition(next);
    seg.a = VOQMathPoint(a.x, a.y, a.z);
    seg.aElement = from;
    seg.b = VOQMathPoint(b.x, b.y, b.z);
    seg.bElement = std::make_shared<const VOQPolyMeshElement>(VOQPolyMeshElement{VOQPolyMeshElement::Vertex, next, 0});
    // A spill step gets triangle 0, without a search for a mesh edge between its two vertices.
    seg.triangle = spill ? 0 : drop_->GetEdgeTriangle(v, next);
    // The end element of one segment is the very object that starts the next.
    from = seg.bElement;
    out.push_back(std::move(seg));
    v = next;
  }
  path = std::move(out);
  return S_OK;
}
