/*
 * Keeps triangles over a point table, either read from a shared lattice or stored as vertex
 * triples with an active flag. An edit to the triangles first calls StoreTriangles(), which turns
 * the lattice's triangles into stored ones. How often each vertex serves as a corner is counted on
 * demand by Uses() and guarded by counted_; edits either adjust the counts or clear that flag.
 * Vertices in use cannot be removed, which lets Compact() renumber every corner.
 */
#include "VOQCldPolyMesh.h"

#include "VOQCldPolyMeshTriangleIterator.h"
#include "VOQCldPolyMeshVertexPositionAccessor.h"

#include <atomic>

// One atomic counter serves all meshes, so two meshes do not get the same number. The first number
// given is 1.
std::uint64_t VOQCldPolyMesh::NextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

bool VOQCldPolyMesh::SetLattice(std::shared_ptr<const VOQCldLattice> lattice) {
  // Only an empty mesh can take a lattice, since its numbers start at 1 in both tables.
  if (!lattice || GetNbTriangles() != 0 || vertices_.Size() != 0) return false;
  Touch();
  vertices_.SetLattice(lattice);
  lattice_ = std::move(lattice);
  triangles_ = {};
  active_ = {};
  uses_ = {0};
  counted_.store(true, std::memory_order_release);
  return true;
}

// Needs lattice_ to be set. The local pointer keeps the lattice alive while its triangles are
// copied; vertices_ may go on using it for the points.
void VOQCldPolyMesh::StoreTriangles() {
  const std::shared_ptr<const VOQCldLattice> lattice = std::move(lattice_);
  lattice_.reset();
  const int n = lattice->TriangleCount();
  triangles_.reserve(static_cast<std::size_t>(n));
  for (int t = 1; t <= n; ++t) triangles_.push_back(lattice->Triangle(t));
  active_.assign(static_cast<std::size_t>(n), true);
  counted_.store(false, std::memory_order_release);
}

// Counts corners by vertex number, inactive triangles included: {1, 2, 3} and {1, 3, 4} give {0,
// 2, 1, 2, 1}, slot 0 being unused. The acquire load pairs with the release store, so a thread
// that sees the flag set also sees the finished counts.
const std::vector<int>& VOQCldPolyMesh::Uses() const {
  if (counted_.load(std::memory_order_acquire)) return uses_;
  const std::lock_guard<std::mutex> lock(counting_);
  // Another thread may have counted while this one waited for the lock.
  if (!counted_.load(std::memory_order_relaxed)) {
    uses_.assign(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
    for (const std::array<int, 3>& t : triangles_)
      for (int v : t) ++uses_[static_cast<std::size_t>(v)];
    counted_.store(true, std::memory_order_release);
  }
  return uses_;
}

HRESULT VOQCldPolyMesh::GetTriangleVertices(int t, int vertices[3]) const {
  if (t < 1 || t > GetNbTriangles() || !vertices) return E_INVALIDARG;
  const std::array<int, 3> tri = TriangleAt(t);
  for (int k = 0; k < 3; ++k) vertices[k] = tri[static_cast<std::size_t>(k)];
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetVertexPosition(int v, VOQMathPoint& p) const {
  if (!vertices_.IsValidNumber(v)) return E_INVALIDARG;
  p = vertices_.PositionAt(v);
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetTrianglePositions(int t, VOQMathPoint p[3]) const {
  int v[3];
  if (!p || FAILED(GetTriangleVertices(t, v))) return E_INVALIDARG;
  for (int k = 0; k < 3; ++k) p[k] = vertices_.PositionAt(v[k]);
  return S_OK;
}

// The iterator takes its own reference on the mesh, so the mesh lives at least as long as the
// iterator.
HRESULT VOQCldPolyMesh::GetTriangleIterator(VOQIPolyMeshTriangleIterator*& iterator) const {
  iterator = new VOQCldPolyMeshTriangleIterator(this);
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetVertexPositionAccessor(VOQIPolyMeshVertexPositionAccessor*& accessor) const {
  accessor = new VOQCldPolyMeshVertexPositionAccessor(this);
  return S_OK;
}

bool VOQCldPolyMesh::IsTriangleActive(int t) const {
  return t >= 1 && t <= GetNbTriangles() && IsTriangleActiveAt(t);
}

HRESULT VOQCldPolyMesh::SetTriangleActive(int t, bool active) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  Touch();
  // A lattice has no flags to change. The corner counts stay as they are, because they include
  // inactive triangles.
  if (lattice_) StoreTriangles();
  active_[static_cast<std::size_t>(t - 1)] = active;
  return S_OK;
}

// Built from triangle corners, inactive triangles included, so a vertex that no triangle names
// does not widen the box.
VOQMathBox VOQCldPolyMesh::GetBox() const {
  VOQMathBox box;
  if (lattice_) {
    for (int t = 1; t <= lattice_->TriangleCount(); ++t)
      for (int v : lattice_->Triangle(t)) box.AddInside(vertices_.PositionAt(v));
    return box;
  }
  for (const std::array<int, 3>& t : triangles_)
    for (int v : t) box.AddInside(vertices_.PositionAt(v));
  return box;
}

bool VOQCldPolyMesh::Acceptable(int a, int b, int c) const {
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.ActiveAt(v)) return false;
  return a != b && b != c && a != c;
}

// Returns the new triangle's number, or 0 when a corner is invalid, inactive or repeated.
int VOQCldPolyMesh::AddTriangle(int a, int b, int c, bool active) {
  if (!Acceptable(a, b, c)) return 0;
  Touch();
  if (lattice_) StoreTriangles();
  triangles_.push_back({a, b, c});
  active_.push_back(active);
  // Counts that are up to date are kept so; otherwise Uses() will count later. The resize gives
  // vertices added since the count a slot at 0. This runs without the lock, so no other thread may
  // be reading the counts.
  if (counted_.load(std::memory_order_relaxed)) {
    uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
    for (int v : {a, b, c}) ++uses_[static_cast<std::size_t>(v)];
  }
  return GetNbTriangles();
}

// Returns how many triangles were added, not a number. Refused ones are skipped and leave no gap:
// if the second of three repeats a vertex, the result is 2 and the third follows the first
// directly.
int VOQCldPolyMesh::AddTriangles(int count, const int* vertices) {
  if (count <= 0 || !vertices) return 0;
  Touch();
  if (lattice_) StoreTriangles();
  triangles_.reserve(triangles_.size() + static_cast<std::size_t>(count));
  int added = 0;
  for (int t = 0; t < count; ++t) {
    const int* v = vertices + 3 * static_cast<std::size_t>(t);
    if (!Acceptable(v[0], v[1], v[2])) continue;
    triangles_.push_back({v[0], v[1], v[2]});
    ++added;
  }
  active_.resize(triangles_.size(), true);
  if (added > 0) counted_.store(false, std::memory_order_release);
  return added;
}

HRESULT VOQCldPolyMesh::SetTriangleVertices(int t, int a, int b, int c) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.ActiveAt(v)) return E_INVALIDARG;
  if (a == b || b == c || a == c) return E_INVALIDARG;
  Touch();
  if (lattice_) StoreTriangles();
  // The counts must be current before they are adjusted, and StoreTriangles() may just have
  // cleared them.
  Uses();
  std::array<int, 3>& tri = triangles_[static_cast<std::size_t>(t - 1)];
  for (int v : tri) --uses_[static_cast<std::size_t>(v)];
  tri = {a, b, c};
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (int v : tri) ++uses_[static_cast<std::size_t>(v)];
  return S_OK;
}

bool VOQCldPolyMesh::IsVertexUsed(int v) const {
  if (lattice_) return v >= 1 && v <= lattice_->PointCount() && lattice_->IsUsed(v);
  const std::vector<int>& uses = Uses();
  // A vertex added after the count lies past the end of the vector and is unused.
  return v >= 1 && static_cast<std::size_t>(v) < uses.size() && uses[static_cast<std::size_t>(v)] > 0;
}

// The vertex only becomes inactive and keeps its number until Compact(). An inactive triangle
// still protects its corners.
HRESULT VOQCldPolyMesh::RemoveVertex(int v) {
  if (!vertices_.IsValidNumber(v)) return E_INVALIDARG;
  if (IsVertexUsed(v)) return E_FAIL;
  Touch();
  vertices_.SetActive(v, false);
  return S_OK;
}

// Removes inactive vertices and renumbers the corners; no triangle is dropped. With vertex 2 of
// four removed, {1, 3, 4} becomes {1, 2, 3}.
void VOQCldPolyMesh::Compact(std::vector<int>* oldToNew) {
  std::vector<int> map;
  Touch();
  if (lattice_) StoreTriangles();
  vertices_.Compact(&map);
  // Removed vertices are unused, so every corner has a new number.
  for (std::array<int, 3>& t : triangles_)
    for (int& v : t) v = map[static_cast<std::size_t>(v)];
  // The old counts are indexed by the old numbers.
  counted_.store(false, std::memory_order_release);
  if (oldToNew) *oldToNew = std::move(map);
}
