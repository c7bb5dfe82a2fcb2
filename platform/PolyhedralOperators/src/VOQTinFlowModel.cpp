#include "VOQTinFlowModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "VOQIPolyMesh.h"
#include "VOQPolyOperatorProgress.h"

namespace {

// Flags of a vertex while the keys are built.
constexpr unsigned char kHasLower = 1;  // a neighbour strictly lower
constexpr unsigned char kHasEqual = 2;  // a neighbour of equal z
constexpr unsigned char kInFlat = 4;    // its flat has been walked

// An edge (v, w) seen from v's star: w, the triangle, and the edge's local number in it.
struct StarEdge {
  int w;
  int t;
  int k;
};

}  // namespace

void VOQTinFlowModel::Clear() {
  nbVertices_ = nbTriangles_ = nbUsedTriangles_ = 0;
  revision_ = 0;
  for (auto* v : {&flatDistance_, &successor_, &sink_, &lowest_, &starOffset_, &starTriangles_}) {
    v->clear();
    v->shrink_to_fit();
  }
  sinks_.clear();
  sinks_.shrink_to_fit();
  position_.clear();
  position_.shrink_to_fit();
  triangle_.clear();
  triangle_.shrink_to_fit();
  twin_.clear();
  twin_.shrink_to_fit();
  boundary_.clear();
  boundary_.shrink_to_fit();
  flags_.clear();
  flags_.shrink_to_fit();
}

int VOQTinFlowModel::FindEdge(int t, int a, int b) const {
  const std::array<int, 3>& c = triangle_[t];
  for (int k = 0; k < 3; ++k) {
    const int p = c[k], q = c[(k + 1) % 3];
    if ((p == a && q == b) || (p == b && q == a)) return k;
  }
  return -1;
}

std::size_t VOQTinFlowModel::GetMemoryBytes() const {
  return position_.capacity() * sizeof(Position) + (triangle_.capacity() + twin_.capacity()) * sizeof(std::array<int, 3>) +
         boundary_.capacity() +
         (flatDistance_.capacity() + successor_.capacity() + sink_.capacity() + lowest_.capacity() + sinks_.capacity() +
          starOffset_.capacity() + starTriangles_.capacity()) *
             sizeof(int);
}

HRESULT VOQTinFlowModel::Build(const VOQIPolyMesh& mesh, VOQPolyOperatorProgress* progress, bool keepStars) {
  Clear();
  HRESULT hr = BuildTopology(mesh, progress);
  if (hr == S_OK) hr = BuildKeys(progress);
  if (hr != S_OK) {
    Clear();
    return hr;
  }
  revision_ = mesh.GetRevision();
  if (!keepStars) {
    starOffset_.clear();
    starOffset_.shrink_to_fit();
    starTriangles_.clear();
    starTriangles_.shrink_to_fit();
  }
  return S_OK;
}

HRESULT VOQTinFlowModel::BuildTopology(const VOQIPolyMesh& mesh, VOQPolyOperatorProgress* progress) {
  if (progress && progress->StartSubStep("FlowModel.Topology")) return S_FALSE;
  const int nV = std::max(0, mesh.GetNbVertices());
  const int nT = std::max(0, mesh.GetNbTriangles());
  nbVertices_ = nV;
  nbTriangles_ = nT;
  triangle_.assign(static_cast<std::size_t>(nT) + 1, {0, 0, 0});
  starOffset_.assign(static_cast<std::size_t>(nV) + 2, 0);

  // Corners of the active triangles, and the number of triangles around each vertex.
  for (int t = 1; t <= nT; ++t) {
    if (progress && progress->Tick(static_cast<std::size_t>(t), static_cast<std::size_t>(nT) * 3)) return S_FALSE;
    if (!mesh.IsTriangleActive(t)) continue;
    int v[3];
    if (FAILED(mesh.GetTriangleVertices(t, v))) continue;
    for (int k = 0; k < 3; ++k)
      if (v[k] < 1 || v[k] > nV) return E_INVALIDARG;
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) return E_INVALIDARG;
    triangle_[t] = {v[0], v[1], v[2]};
    ++nbUsedTriangles_;
    for (int k = 0; k < 3; ++k) ++starOffset_[static_cast<std::size_t>(v[k]) + 1];
  }
  for (int v = 1; v <= nV + 1; ++v) starOffset_[v] += starOffset_[v - 1];
  starTriangles_.resize(static_cast<std::size_t>(starOffset_[nV + 1]));
  {
    VOQLargeVector<int> cursor(starOffset_.begin(), starOffset_.end() - 1);
    for (int t = 1; t <= nT; ++t) {
      if (triangle_[t][0] == 0) continue;
      for (int v : triangle_[t]) starTriangles_[cursor[v]++] = t;
    }
  }
  position_.assign(static_cast<std::size_t>(nV) + 1, Position{});
  for (int v = 1; v <= nV; ++v) {
    if (starOffset_[v + 1] == starOffset_[v]) continue;
    VOQMathPoint p;
    mesh.GetVertexPosition(v, p);
    position_[v] = {p.GetX(), p.GetY(), p.GetZ()};
  }

  // One walk over the stars, each edge seen once from the star of its lower-numbered end:
  // the neighbour across it, the boundary vertices, and for every vertex the steepest
  // strictly lower neighbour (ties to the lower number) and whether a neighbour has its z.
  twin_.assign(static_cast<std::size_t>(nT) + 1, {0, 0, 0});
  boundary_.assign(static_cast<std::size_t>(nV) + 1, 0);
  successor_.assign(static_cast<std::size_t>(nV) + 1, 0);
  flags_.assign(static_cast<std::size_t>(nV) + 1, 0);
  // The squared drop per plan distance of each vertex's best lower neighbour so far.
  VOQLargeVector<double> bestSlope2(static_cast<std::size_t>(nV) + 1, 0.0);
  const auto offer = [&](int high, int low) {
    const Position &a = position_[high], &b = position_[low];
    const double drop = a.z - b.z, dx = a.x - b.x, dy = a.y - b.y;
    const double plan2 = dx * dx + dy * dy;
    const double slope2 = plan2 > 0.0 ? drop * drop / plan2 : std::numeric_limits<double>::infinity();
    const int best = successor_[high];
    if (best == 0 || slope2 > bestSlope2[high] || (slope2 == bestSlope2[high] && low < best)) {
      successor_[high] = low;
      bestSlope2[high] = slope2;
    }
  };
  // The edges of a star, in a buffer that grows for the rare vertex of many triangles.
  std::vector<StarEdge> buffer(64);
  for (int v = 1; v <= nV; ++v) {
    if (progress && progress->Tick(static_cast<std::size_t>(nT) + 2 * static_cast<std::size_t>(v),
                                   static_cast<std::size_t>(nT) + 2 * static_cast<std::size_t>(nV)))
      return S_FALSE;
    const std::size_t most = 2 * static_cast<std::size_t>(starOffset_[v + 1] - starOffset_[v]);
    if (buffer.size() < most) buffer.resize(most);
    StarEdge* edges = buffer.data();
    std::size_t count = 0;
    for (int i = starOffset_[v]; i < starOffset_[v + 1]; ++i) {
      const int t = starTriangles_[i];
      const std::array<int, 3>& c = triangle_[t];
      const int corner = (c[1] == v) + 2 * (c[2] == v);
      const int next = c[corner == 2 ? 0 : corner + 1], prev = c[corner == 0 ? 2 : corner - 1];
      if (next > v) edges[count++] = {next, t, corner};
      if (prev > v) edges[count++] = {prev, t, corner == 0 ? 2 : corner - 1};
    }
    // Insertion sort: a star has a handful of edges.
    for (std::size_t i = 1; i < count; ++i) {
      const StarEdge e = edges[i];
      std::size_t j = i;
      for (; j > 0 && edges[j - 1].w > e.w; --j) edges[j] = edges[j - 1];
      edges[j] = e;
    }
    for (std::size_t i = 0; i < count;) {
      std::size_t j = i + 1;
      while (j < count && edges[j].w == edges[i].w) ++j;
      if (j - i > 2) return E_FAIL;
      const int w = edges[i].w;
      const double zv = position_[v].z, zw = position_[w].z;
      if (zv == zw) {
        flags_[v] |= kHasEqual;
        flags_[w] |= kHasEqual;
      } else if (zv > zw) {
        flags_[v] |= kHasLower;
        offer(v, w);
      } else {
        flags_[w] |= kHasLower;
        offer(w, v);
      }
      if (j - i == 2) {
        twin_[edges[i].t][edges[i].k] = edges[i + 1].t;
        twin_[edges[i + 1].t][edges[i + 1].k] = edges[i].t;
      } else {
        boundary_[v] = 1;
        boundary_[edges[i].w] = 1;
      }
      i = j;
    }
  }
  return S_OK;
}

HRESULT VOQTinFlowModel::BuildKeys(VOQPolyOperatorProgress* progress) {
  if (progress && progress->StartSubStep("FlowModel.Keys")) return S_FALSE;
  const int nV = nbVertices_;
  const std::size_t work = 2 * static_cast<std::size_t>(nV) + 1;
  flatDistance_.assign(static_cast<std::size_t>(nV) + 1, 0);
  VOQLargeVector<unsigned char>& flags = flags_;

  // Flats: each walked once from its lowest-numbered vertex; distances by a breadth-first
  // search from its exits (or from that vertex when it has none).
  std::vector<int> members, queue;
  for (int v = 1; v <= nV; ++v) {
    if (progress && progress->Tick(static_cast<std::size_t>(v), work)) return S_FALSE;
    if (!(flags[v] & kHasEqual) || (flags[v] & kInFlat)) continue;
    const double z = position_[v].z;
    members.assign(1, v);
    flags[v] |= kInFlat;
    for (std::size_t m = 0; m < members.size(); ++m) {
      const int u = members[m];
      for (int i = starOffset_[u]; i < starOffset_[u + 1]; ++i)
        for (int w : triangle_[starTriangles_[i]])
          if (w != u && position_[w].z == z && !(flags[w] & kInFlat)) {
            flags[w] |= kInFlat;
            members.push_back(w);
          }
    }
    std::sort(members.begin(), members.end());
    queue.clear();
    for (int u : members) {
      flatDistance_[u] = -1;
      if (flags[u] & kHasLower) queue.push_back(u);
    }
    if (queue.empty()) queue.push_back(members.front());
    for (int u : queue) flatDistance_[u] = 0;
    for (std::size_t m = 0; m < queue.size(); ++m) {
      const int u = queue[m];
      for (int i = starOffset_[u]; i < starOffset_[u + 1]; ++i)
        for (int w : triangle_[starTriangles_[i]])
          if (w != u && position_[w].z == z && flatDistance_[w] < 0) {
            flatDistance_[w] = flatDistance_[u] + 1;
            queue.push_back(w);
          }
    }
    // The breadth-first parent of each vertex away from the exits: its lowest-numbered flat
    // neighbour one hop nearer.
    for (int u : members) {
      if (flatDistance_[u] == 0) continue;
      int parent = 0;
      for (int i = starOffset_[u]; i < starOffset_[u + 1]; ++i)
        for (int w : triangle_[starTriangles_[i]])
          if (w != u && position_[w].z == z && flatDistance_[w] == flatDistance_[u] - 1 && (parent == 0 || w < parent))
            parent = w;
      successor_[u] = parent;
    }
  }

  // The sink of every vertex, each chain of successors walked once; then the sinks in key
  // order (a sink's flat distance is 0).
  std::vector<std::pair<double, int>> sinks;
  sink_.assign(static_cast<std::size_t>(nV) + 1, 0);
  std::vector<int> chain;
  for (int v = 1; v <= nV; ++v) {
    if (progress && progress->Tick(static_cast<std::size_t>(nV + v), work)) return S_FALSE;
    if (sink_[v] != 0 || starOffset_[v + 1] == starOffset_[v]) continue;
    chain.clear();
    int u = v;
    while (sink_[u] == 0 && successor_[u] != 0) {
      chain.push_back(u);
      u = successor_[u];
    }
    if (sink_[u] == 0) {
      sink_[u] = u;
      sinks.emplace_back(position_[u].z, u);
    }
    const int s = sink_[u];
    for (int x : chain) sink_[x] = s;
  }
  std::sort(sinks.begin(), sinks.end());
  sinks_.resize(sinks.size());
  for (std::size_t i = 0; i < sinks.size(); ++i) sinks_[i] = sinks[i].second;

  lowest_.assign(static_cast<std::size_t>(nbTriangles_) + 1, 0);
  for (int t = 1; t <= nbTriangles_; ++t) {
    const std::array<int, 3>& c = triangle_[t];
    if (c[0] == 0) continue;
    int m = c[0];
    if (IsKeyLess(c[1], m)) m = c[1];
    if (IsKeyLess(c[2], m)) m = c[2];
    lowest_[t] = m;
  }
  flags_.clear();
  flags_.shrink_to_fit();
  return S_OK;
}
