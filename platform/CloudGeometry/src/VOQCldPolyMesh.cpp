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
  const Triangle& tri = triangles_[static_cast<std::size_t>(t - 1)];
  for (int k = 0; k < 3; ++k) vertices[k] = tri.v[static_cast<std::size_t>(k)];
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
  return t >= 1 && t <= GetNbTriangles() && triangles_[static_cast<std::size_t>(t - 1)].active;
}

HRESULT VOQCldPolyMesh::SetTriangleActive(int t, bool active) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  Touch();
  triangles_[static_cast<std::size_t>(t - 1)].active = active;
  return S_OK;
}

VOQMathBox VOQCldPolyMesh::GetBox() const {
  VOQMathBox box;
  for (const Triangle& t : triangles_)
    for (int v : t.v) box.AddInside(vertices_.At(v).position);
  return box;
}

int VOQCldPolyMesh::AddTriangle(int a, int b, int c, bool active) {
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.At(v).active) return 0;
  if (a == b || b == c || a == c) return 0;
  Touch();
  triangles_.push_back({{a, b, c}, active});
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (int v : {a, b, c}) ++uses_[static_cast<std::size_t>(v)];
  return GetNbTriangles();
}

HRESULT VOQCldPolyMesh::SetTriangleVertices(int t, int a, int b, int c) {
  if (t < 1 || t > GetNbTriangles()) return E_INVALIDARG;
  for (int v : {a, b, c})
    if (!vertices_.IsValidNumber(v) || !vertices_.At(v).active) return E_INVALIDARG;
  if (a == b || b == c || a == c) return E_INVALIDARG;
  Touch();
  Triangle& tri = triangles_[static_cast<std::size_t>(t - 1)];
  for (int v : tri.v) --uses_[static_cast<std::size_t>(v)];
  tri.v = {a, b, c};
  uses_.resize(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (int v : tri.v) ++uses_[static_cast<std::size_t>(v)];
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
  for (Triangle& t : triangles_)
    for (int& v : t.v) v = map[static_cast<std::size_t>(v)];
  uses_.assign(static_cast<std::size_t>(vertices_.Size()) + 1, 0);
  for (const Triangle& t : triangles_)
    for (int v : t.v) ++uses_[static_cast<std::size_t>(v)];
  if (oldToNew) *oldToNew = std::move(map);
}
