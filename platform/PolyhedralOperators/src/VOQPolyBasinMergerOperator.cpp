/*
 * Joins watershed basins that are too shallow for a threshold to the neighbours they spill into.
 * CreateInstance checks the segmentation, and the constructor sorts its passes once by level.
 * Merge replays that order with a union-find and changes no member, so one operator can serve
 * several thresholds. ComputeForest returns only the spill of each basin, while Run also rebuilds
 * basins, passes, sinks and triangle lists under new ids.
 */
#include "VOQPolyBasinMergerOperator.h"

#include <algorithm>
#include <cmath>

#include "VOQBasinPairTable.h"
#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQPolyOperatorProgress.h"

namespace {

// Path halving: each visited node is hooked to its grandparent, which keeps later look-ups short.
// In the chain 4, 3, 2, 1 a search from 4 links 4 to 2 and returns 1.
int Find(std::vector<int>& parent, int x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

}  // namespace

VOQPolyBasinMergerOperator* VOQPolyBasinMergerOperator::CreateInstance(const VOQIPolyMesh* mesh,
                                                                      const VOQPolyWatershedSegmentationData_t& unmerged) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyBasinMergerOperator::CreateInstance")) return nullptr;
  // Vertices and triangles are numbered from 1, so each table has an unused slot 0.
  if (unmerged.vertexBasins.size() != static_cast<std::size_t>(mesh->GetNbVertices()) + 1 ||
      unmerged.triangleBasins.size() != static_cast<std::size_t>(mesh->GetNbTriangles()) + 1)
    return nullptr;
  // The ids must run 1..K, as the segmentation numbers them.
  int expected = 1;
  for (const auto& [id, record] : unmerged.basins)
    if (id != expected++) return nullptr;
  return new VOQPolyBasinMergerOperator(unmerged);
}

VOQPolyBasinMergerOperator::VOQPolyBasinMergerOperator(const VOQPolyWatershedSegmentationData_t& unmerged)
    : vertexBasins_(unmerged.vertexBasins), triangleBasins_(unmerged.triangleBasins),
      nbBasins_(static_cast<int>(unmerged.basins.size())) {
  basins_.resize(static_cast<std::size_t>(nbBasins_) + 1);
  for (const auto& [id, r] : unmerged.basins)
    basins_[id] = {r.sinkVertex, r.sinkZ, r.color, r.highestVertex, r.highestZ, r.area, r.perimeter};
  passes_.reserve(unmerged.passes.size());
  for (const auto& [ids, pass] : unmerged.passes) passes_.push_back({ids.first, ids.second, pass});
  outside_.reserve(unmerged.outsidePasses.size());
  for (const auto& [id, pass] : unmerged.outsidePasses) outside_.push_back({0, id, pass});
  // The entries of order_ point into passes_ and outside_, so both must be filled before this and
  // must not be resized afterwards.
  order_.reserve(passes_.size() + outside_.size());
  // A pair without a usable pass cannot cause a spill, but it stays in passes_ because Run still
  // needs its shared length.
  for (const Pass& p : passes_)
    if (p.pass.vertex != 0 && std::isfinite(p.pass.level)) order_.push_back({p.pass.level, p.pass.vertex, p.a, p.b, &p.pass});
  for (const Pass& p : outside_) order_.push_back({p.pass.level, p.pass.vertex, 0, p.b, &p.pass});
  // Vertex and basin ids break ties between equal levels, so the merge order does not depend on
  // the order of the input.
  std::sort(order_.begin(), order_.end(), [](const OrderedPass& x, const OrderedPass& y) {
    if (x.level != y.level) return x.level < y.level;
    if (x.vertex != y.vertex) return x.vertex < y.vertex;
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
  });
}

VOQPolyBasinMergerOperator::~VOQPolyBasinMergerOperator() = default;

// Returns false only when the progress is interrupted, and then group and closing are not filled.
// A null progress runs without interruption.
bool VOQPolyBasinMergerOperator::Merge(double threshold, VOQPolyOperatorProgress* progress, std::vector<int>& group,
                                       std::vector<const VOQPolyWatershedPass_t*>& closing,
                                       std::vector<VOQPolyWatershedMerge_t>& forest) const {
  const int K = nbBasins_;
  // Node 0 is the outside. A group's union-find representative is the root of its spill
  // tree (the basin that has not spilled); its lowest sink is its lowest basin id (ids
  // ascend with the sinks' keys), which is not always the root: a group that the outside
  // closed may receive the spill of a basin lower than its own.
  std::vector<int> parent(static_cast<std::size_t>(K) + 1), lowest(static_cast<std::size_t>(K) + 1);
  for (int i = 0; i <= K; ++i) parent[i] = lowest[i] = i;
  std::vector<double> sinkZ(static_cast<std::size_t>(K) + 1, 0.0);
  for (int b = 1; b <= K; ++b) sinkZ[b] = basins_[b].sinkZ;
  // A closed group no longer spills, though it may still receive others. Its closing pass is the
  // one that first closed it.
  std::vector<unsigned char> closed(static_cast<std::size_t>(K) + 1, 0);
  closed[0] = 1;
  std::vector<const VOQPolyWatershedPass_t*> closingOfRoot(static_cast<std::size_t>(K) + 1, nullptr);
  forest.assign(static_cast<std::size_t>(K) + 1, VOQPolyWatershedMerge_t{});

  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (progress && progress->Tick(i, order_.size())) return false;
    const OrderedPass& op = order_[i];
    const int A = Find(parent, op.a), B = Find(parent, op.b);
    // The two sides were already joined through an earlier pass, so this one lies inside a group.
    if (A == B) continue;
    const VOQPolyWatershedPass_t* pass = op.pass;
    // A group whose pass leads to the outside is closed by it.
    if (A == 0 || B == 0) {
      const int g = A == 0 ? B : A;
      if (!closed[g]) {
        closed[g] = 1;
        closingOfRoot[g] = pass;
      }
      // Nothing is united with node 0; otherwise all groups draining to the outside would become
      // one.
      continue;
    }
    // Depth counts from the group's lowest sink, and the comparison is strict. With sinks at 1 and
    // 3, a pass at 3.5 and threshold 1, the first side is 2.5 deep and closes, while the second is
    // 0.5 deep and spills into it.
    const bool aSpills = !closed[A] && pass->level - sinkZ[lowest[A]] < threshold;
    const bool bSpills = !closed[B] && pass->level - sinkZ[lowest[B]] < threshold;
    // A side whose spill is not shallow enough closes here.
    if (!closed[A] && !aSpills) {
      closed[A] = 1;
      closingOfRoot[A] = pass;
    }
    if (!closed[B] && !bSpills) {
      closed[B] = 1;
      closingOfRoot[B] = pass;
    }
    int spiller, receiver;
    if (aSpills && bSpills) {
      // When both are shallow, the group with the higher lowest id gives way, so the one with the
      // lower sink stays the root and may spill later.
      spiller = lowest[A] > lowest[B] ? A : B;
      receiver = spiller == A ? B : A;
    } else if (aSpills) {
      spiller = A;
      receiver = B;
    } else if (bSpills) {
      spiller = B;
      receiver = A;
    } else {
      continue;
    }
    // Pass ends: `first` lies in basin op.a, `second` in basin op.b.
    const bool fromA = spiller == A;
    VOQPolyWatershedMerge_t& f = forest[spiller];
    f.level = pass->level;
    f.from = fromA ? pass->first : pass->second;
    f.to = fromA ? pass->second : pass->first;
    // Records the basin just across the pass, which need not be the root of the receiving group.
    f.into = fromA ? op.b : op.a;
    // The spiller was still open, so no closing pass is lost, and the joined group keeps the
    // receiver's open or closed state.
    parent[spiller] = receiver;
    lowest[receiver] = std::min(lowest[receiver], lowest[spiller]);
  }
  // Per basin: the lowest basin of its group; per lowest basin: the group's closing pass.
  group.assign(static_cast<std::size_t>(K) + 1, 0);
  closing.assign(static_cast<std::size_t>(K) + 1, nullptr);
  for (int b = 1; b <= K; ++b) {
    const int r = Find(parent, b);
    group[b] = lowest[r];
    // Stays null for a group that no pass closed.
    if (r == b) closing[lowest[r]] = closingOfRoot[r];
  }
  return true;
}

// Gives one entry per basin, with slot 0 unused, or an empty vector for a negative or NaN
// threshold.
std::vector<VOQPolyWatershedMerge_t> VOQPolyBasinMergerOperator::ComputeForest(double threshold) const {
  std::vector<VOQPolyWatershedMerge_t> forest;
  if (!(threshold >= 0.0)) return forest;
  std::vector<int> group;
  std::vector<const VOQPolyWatershedPass_t*> closing;
  Merge(threshold, nullptr, group, closing, forest);
  // Merged ids, as Run numbers them.
  std::vector<int> merged(group.size(), 0);
  int next = 0;
  for (std::size_t b = 1; b < group.size(); ++b)
    if (group[b] == static_cast<int>(b)) merged[b] = ++next;
  for (std::size_t b = 1; b < group.size(); ++b) forest[b].mergedBasin = merged[static_cast<std::size_t>(group[b])];
  return forest;
}

// Builds everything in a local result and assigns data only at the end, so an error or
// interruption leaves the caller's data as it was.
HRESULT VOQPolyBasinMergerOperator::Run(VOQPolyWatershedSegmentationData_t& data, double threshold) {
  VOQPolyOperatorProgress progress(GetCallback(), "VOQPolyBasinMergerOperator", {"Spills", "Basins"});
  if (!(threshold >= 0.0)) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQPolyBasinMergerOperator::Run")) return E_FAIL;
  if (progress.StartSubStep("Spills")) return S_FALSE;
  std::vector<int> group;
  std::vector<const VOQPolyWatershedPass_t*> closing;
  std::vector<VOQPolyWatershedMerge_t> forest;
  if (!Merge(threshold, &progress, group, closing, forest)) return S_FALSE;
  if (progress.StartSubStep("Basins")) return S_FALSE;

  const int K = nbBasins_;
  std::vector<int> merged(static_cast<std::size_t>(K) + 1, 0);
  std::vector<int> lowestOf;  // merged id -> its lowest basin
  lowestOf.push_back(0);
  for (int b = 1; b <= K; ++b)
    if (group[b] == b) {
      merged[b] = static_cast<int>(lowestOf.size());
      lowestOf.push_back(b);
    }
  // Can work in place because a group's lowest basin maps to itself. With groups 1, 1, 3, 1 for
  // basins 1 to 4, the merged ids are 1, 1, 2, 1.
  for (int b = 1; b <= K; ++b) merged[b] = merged[group[b]];
  const int M = static_cast<int>(lowestOf.size()) - 1;

  VOQPolyWatershedSegmentationData_t out;
  std::vector<VOQPolyWatershedBasin_t> rec(static_cast<std::size_t>(M) + 1);
  std::vector<std::size_t> count(static_cast<std::size_t>(M) + 1, 0);
  for (int m = 1; m <= M; ++m) {
    // The sink and color come from the lowest basin. Area and perimeter are left to the next loop,
    // which adds this basin as well.
    const Basin& r = basins_[lowestOf[m]];
    rec[m].sinkVertex = r.sinkVertex;
    rec[m].sinkZ = r.sinkZ;
    rec[m].color = r.color;
    rec[m].highestVertex = r.highestVertex;
    rec[m].highestZ = r.highestZ;
  }
  for (int b = 1; b <= K; ++b) {
    const Basin& r = basins_[b];
    VOQPolyWatershedBasin_t& m = rec[merged[b]];
    m.area += r.area;
    m.perimeter += r.perimeter;
    // Equal heights go to the lower vertex number, so the choice does not depend on the order of
    // basins.
    if (r.highestZ > m.highestZ || (r.highestZ == m.highestZ && r.highestVertex < m.highestVertex)) {
      m.highestZ = r.highestZ;
      m.highestVertex = r.highestVertex;
    }
  }
  VOQBasinPairTable pairs(passes_.size());
  for (const auto& [a, b, pass] : passes_) {
    const int ma = merged[a], mb = merged[b];
    if (ma == mb) {
      // The border between two joined basins was counted in both perimeters. Perimeters 10 and 8
      // with 3 shared give 18 - 6 = 12.
      rec[ma].perimeter -= 2.0 * pass.sharedLength;
      continue;
    }
    // Several old pairs can fall on one merged pair: the lowest pass wins, while the shared
    // lengths of all of them add up.
    pairs.Offer(ma, pass.first, mb, pass.second, pass.level, pass.vertex);
    pairs.AddSharedLength(ma, mb, pass.sharedLength);
  }
  std::vector<VOQPolyWatershedPass_t> outside(static_cast<std::size_t>(M) + 1);
  for (const auto& [zero, b, pass] : outside_) {
    VOQPolyWatershedPass_t& o = outside[merged[b]];
    if (pass.level < o.level || (pass.level == o.level && pass.vertex < o.vertex)) o = pass;
  }
  for (int m = 1; m <= M; ++m) {
    VOQPolyWatershedBasin_t& r = rec[m];
    const VOQPolyWatershedPass_t* c = closing[lowestOf[m]];
    // Without a closing pass the highest vertex serves as outlet, and the depth equals the relief.
    r.outletVertex = c ? c->vertex : r.highestVertex;
    r.depth = (c ? c->level : r.highestZ) - r.sinkZ;
    r.relief = r.highestZ - r.sinkZ;
  }
  out.triangleBasins.assign(triangleBasins_.size(), 0);
  // Triangles with basin 0 keep 0 and are not counted. The counts let each triangle list be
  // reserved once at its final size.
  for (std::size_t t = 1; t < triangleBasins_.size(); ++t)
    if (const int b = triangleBasins_[t]) ++count[out.triangleBasins[t] = merged[b]];
  for (int m = 1; m <= M; ++m) rec[m].triangles.reserve(count[m]);
  for (std::size_t t = 1; t < triangleBasins_.size(); ++t)
    if (const int m = out.triangleBasins[t]) rec[m].triangles.push_back(static_cast<int>(t));
  out.vertexBasins.assign(vertexBasins_.size(), 0);
  for (std::size_t v = 1; v < vertexBasins_.size(); ++v)
    if (const int b = vertexBasins_[v]) out.vertexBasins[v] = merged[b];
  // Last point at which an interruption is noticed; from here on the result is completed and
  // handed over.
  if (progress.IsInterrupted()) return S_FALSE;

  std::vector<std::pair<int, int>> sinks;
  for (int m = 1; m <= M; ++m) sinks.emplace_back(rec[m].sinkVertex, m);
  std::sort(sinks.begin(), sinks.end());
  out.sinks.reserve(sinks.size());
  for (const auto& [vertex, m] : sinks) out.sinks.emplace(vertex, m);
  out.merges.reserve(static_cast<std::size_t>(K));
  for (int m = 1; m <= M; ++m) {
    // Vertex 0 marks a merged basin that has no pass to the outside, so it gets no entry.
    if (outside[m].vertex != 0) out.outsidePasses.emplace_hint(out.outsidePasses.end(), m, outside[m]);
    out.basins.emplace_hint(out.basins.end(), m, std::move(rec[m]));
  }
  out.passes = pairs.TakeOrdered();
  for (int b = 1; b <= K; ++b) {
    // Every old basin gets an entry, including those that did not spill, so merges also maps old
    // ids to new ones.
    forest[b].mergedBasin = merged[b];
    out.merges.emplace_hint(out.merges.end(), b, forest[b]);
  }
  data = std::move(out);
  return S_OK;
}
