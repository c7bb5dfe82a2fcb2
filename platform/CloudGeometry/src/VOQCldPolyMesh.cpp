#include "VOQCldPolyMesh.h"

#include "VOQCldPolyMeshTriangleIterator.h"
#include "VOQCldPolyMeshVertexPositionAccessor.h"

#include <atomic>

std::uint64_t VOQCldPolyMesh::NextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

HRESULT VOQCldPolyMesh::GetTriangleVertices(int t, int vertices[3]) const {
  if (t < 1 || t > GetNbTriangles() || !vertices) return E_INVALIDARG;
  const std::array<int, 3>& tri = triangles_[static_cast<std::size_t>(t - 1)];
  for (int k = 0; k < 3; ++k) vertices[k] = tri[static_cast<std::size_t>(k)];
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetVertexPosition(int v, VOQMathPoint& p) const {
  if (!vertices_.IsValidNumber(v)) return E_INVALIDARG;
  p = vertices_.At(v).position;
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetTrianglePositions(int t, VOQMathPoint p[3]) const {
  int v[3];
  if (!p || FAILED(GetTriangleVertices(t, v))) return E_INVALIDARG;
  for (int k = 0; k < 3; ++k) p[k] = vertices_.At(v[k]).position;
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetTriangleIterator(VOQIPolyMeshTriangleIterator*& iterator) const {
  iterator = new VOQCldPolyMeshTriangleIterator(this);
  return S_OK;
}

HRESULT VOQCldPolyMesh::GetVertexPositionAccessor(VOQIPolyMeshVertexPositionAccessor*& accessor) const {
  accessor = new VOQCldPolyMeshVertexPositionAccessor(this);
  return S_OK;
}

bool VOQCldPolyMesh::IsTriangleActive(int t) const {
  return t >= 1 && t <= GetNbTriangles() && active_[static_cast<std::size_t>(t - 1)];
}

HRESULT VOQCldPolyMesh::SetTriangleActive(int t, bool active) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  Touch();
  active_[static_cast<std::size_t>(t - 1)] = active;
  return S_OK;
}

VOQMathBox VOQCldPolyMesh::GetBox() const {
  VOQMathBox box;
  for (const std::array<int, 3>& t : triangles_)
    for (int v : t) box.AddInside(vertices_.At(v).position);
  return box;
}

bool VOQCldPolyMesh::Acceptable(int a, int b, int c) const {
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.At(v).active) return false;
  return a != b && b != c && a != c;
}

int VOQCldPolyMesh::AddTriangle(int a, int b, int c, bool active) {
  if (!Acceptable(a, b, c)) return 0;
  Touch();
  triangles_.push_back({a, b, c});
  active_.push_back(active);
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (int v : {a, b, c}) ++uses_[static_cast<std::size_t>(v)];
  return GetNbTriangles();
}

int VOQCldPolyMesh::AddTriangles(int count, const int* vertices) {
  if (count <= 0 || !vertices) return 0;
  Touch();
  triangles_.reserve(triangles_.size() + static_cast<std::size_t>(count));
  active_.reserve(active_.size() + static_cast<std::size_t>(count));
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  int added = 0;
  for (int t = 0; t < count; ++t) {
    const int* v = vertices + 3 * static_cast<std::size_t>(t);
    if (!Acceptable(v[0], v[1], v[2])) continue;
    triangles_.push_back({v[0], v[1], v[2]});
    active_.push_back(true);
    for (int k = 0; k < 3; ++k) ++uses_[static_cast<std::size_t>(v[k])];
    ++added;
  }
  return added;
}

HRESULT VOQCldPolyMesh::SetTriangleVertices(int t, int a, int b, int c) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.At(v).active) return E_INVALIDARG;
  if (a == b || b == c || a == c) return E_INVALIDARG;
  Touch();
  std::array<int, 3>& tri = triangles_[static_cast<std::size_t>(t - 1)];
  for (int v : tri) --uses_[static_cast<std::size_t>(v)];
  tri = {a, b, c};
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (int v : tri) ++uses_[static_cast<std::size_t>(v)];
  return S_OK;
}

bool VOQCldPolyMesh::IsVertexUsed(int v) const {
  return v >= 1 && static_cast<std::size_t>(v) < uses_.size() && uses_[static_cast<std::size_t>(v)] > 0;
}

HRESULT VOQCldPolyMesh::RemoveVertex(int v) {
  if (!vertices_.IsValidNumber(v)) return E_INVALIDARG;
  if (IsVertexUsed(v)) return E_FAIL;
  Touch();
  vertices_.SetActive(v, false);
  return S_OK;
}

void VOQCldPolyMesh::Compact(std::vector<int>* oldToNew) {
  std::vector<int> map;
  Touch();
  vertices_.Compact(&map);
  // Removed vertices are unused, so every corner has a new number.
  for (std::array<int, 3>& t : triangles_)
    for (int& v : t) v = map[static_cast<std::size_t>(v)];
  uses_.assign(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (const std::array<int, 3>& t : triangles_)
    for (int v : t) ++uses_[static_cast<std::size_t>(v)];
  if (oldToNew) *oldToNew = std::move(map);
}
