/*
 * A cell made of triangles over numbered vertices, both kept in a reference-counted mesh. Bulk
 * input is range-checked, shifted past the points already there and appended in blocks. Questions
 * about edges, neighbours and vertex normals go through GetAround(), a vertex-to-triangle index
 * rebuilt when the mesh revision or vertex count has changed. Changes to corners or vertex numbers
 * also drop the attribute caches, and Compact() carries the survey marks along.
 */
#include "VOQCldPolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "VOQCldSurveyPntAttr.h"
#include "VOQFaultPoints.h"

VOQImplementClass(VOQCldPolygon, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldPolygon")

VOQCldPolygon::VOQCldPolygon(VOQCldBody* body)
    : VOQCldUniCell(MetaObject()->GetName(), body), mesh_(VOQCldPolyMesh::Create()) {}

// Gives up only this cell's reference; a mesh handed out by GetMesh() lives on with its holder.
VOQCldPolygon::~VOQCldPolygon() { mesh_->Release(); }

// Active triangles by vertex: those of vertex v at triangles[start[v - 1] .. start[v]),
// ascending.
struct VOQCldPolygon::Around {
  std::uint64_t revision = 0;
  std::vector<int> start;
  std::vector<int> triangles;
};

// Builds the index in two passes: count the corners of each vertex, sum the counts into ranges,
// then place the triangles. For {1, 2, 3} and {1, 3, 4}, start becomes {0, 2, 3, 5, 6} and
// triangles {1, 2, 1, 1, 2, 2}, so vertex 3 owns slots 3 and 4. The reference returned holds only
// until a later call rebuilds the index.
const VOQCldPolygon::Around& VOQCldPolygon::GetAround() const {
  // The vertex count is compared as well, because readers index start by any valid vertex number.
  if (around_ && around_->revision == mesh_->GetRevision() &&
      around_->start.size() == static_cast<std::size_t>(mesh_->GetNbVertices()) + 1)
    return *around_;
  auto a = std::make_unique<Around>();
  a->revision = mesh_->GetRevision();
  const int nv = mesh_->GetNbVertices(), nt = mesh_->GetNbTriangles();
  a->start.assign(static_cast<std::size_t>(nv) + 1, 0);
  int c[3];
  for (int t = 1; t <= nt; ++t) {
    if (!mesh_->IsTriangleActive(t)) continue;
    mesh_->GetTriangleVertices(t, c);
    for (int v : c) ++a->start[static_cast<std::size_t>(v)];
  }
  for (std::size_t v = 1; v < a->start.size(); ++v) a->start[v] += a->start[v - 1];
  a->triangles.resize(static_cast<std::size_t>(a->start.back()));
  // The write positions advance in a copy, so start keeps the ranges. Visiting triangles in rising
  // order leaves each range ascending.
  std::vector<int> fill(a->start.begin(), a->start.end() - 1);
  for (int t = 1; t <= nt; ++t) {
    if (!mesh_->IsTriangleActive(t)) continue;
    mesh_->GetTriangleVertices(t, c);
    for (int v : c) a->triangles[static_cast<std::size_t>(fill[static_cast<std::size_t>(v - 1)]++)] = t;
  }
  around_ = std::move(a);
  return *around_;
}

// Looks only at the active triangles around a and keeps those that also contain b, so the
// direction of the edge does not matter. The list is left empty on invalid input.
HRESULT VOQCldPolygon::GetEdgeTriangles(int a, int b, VOQRawCollint& triangles) const {
  triangles.RemoveAll();
  const int nv = mesh_->GetNbVertices();
  if (a < 1 || a > nv || b < 1 || b > nv || a == b) return E_INVALIDARG;
  const Around& around = GetAround();
  int c[3];
  for (int i = around.start[static_cast<std::size_t>(a - 1)]; i < around.start[static_cast<std::size_t>(a)]; ++i) {
    const int t = around.triangles[static_cast<std::size_t>(i)];
    mesh_->GetTriangleVertices(t, c);
    if (c[0] == b || c[1] == b || c[2] == b) triangles.Append(t);
  }
  return S_OK;
}

// neighbours[k] lies across the edge from corner k to the next corner. It is 0 on a border and
// also where more than two triangles meet, since no single neighbour exists there. With {1, 2, 3}
// and {1, 3, 4}, triangle 1 gets {0, 0, 2}.
HRESULT VOQCldPolygon::GetTriangleNeighbours(int t, int neighbours[3]) const {
  if (!neighbours || !mesh_->IsTriangleActive(t)) return E_INVALIDARG;
  int c[3];
  mesh_->GetTriangleVertices(t, c);
  VOQRawCollint side;
  for (int k = 0; k < 3; ++k) {
    GetEdgeTriangles(c[k], c[(k + 1) % 3], side);
    neighbours[k] = 0;
    if (side.Size() == 2) neighbours[k] = side[1] == t ? side[2] : side[1];
  }
  return S_OK;
}

HRESULT VOQCldPolygon::GetTriangleNormal(int t, VOQMathVector& normal) const {
  VOQMathPoint p[3];
  if (FAILED(mesh_->GetTrianglePositions(t, p))) return E_INVALIDARG;
  // The direction follows the corner order by the right-hand rule: (0,0,0), (1,0,0), (0,1,0) give
  // (0,0,1).
  VOQMathVector n = (p[1] - p[0]).Cross(p[2] - p[0]);
  // Triangles without a usable direction fail here and leave the caller's vector as it was.
  if (!n.IsFinite() || FAILED(n.Normalize())) return E_FAIL;
  normal = n;
  return S_OK;
}

HRESULT VOQCldPolygon::GetVertexNormal(int v, VOQMathVector& normal) const {
  if (v < 1 || v > mesh_->GetNbVertices()) return E_INVALIDARG;
  const Around& around = GetAround();
  VOQMathVector sum(0.0, 0.0, 0.0);
  int c[3];
  for (int i = around.start[static_cast<std::size_t>(v - 1)]; i < around.start[static_cast<std::size_t>(v)]; ++i) {
    const int t = around.triangles[static_cast<std::size_t>(i)];
    VOQMathVector n;
    // A degenerate triangle adds nothing and does not spoil the result of the others.
    if (GetTriangleNormal(t, n) != S_OK) continue;
    mesh_->GetTriangleVertices(t, c);
    const int k = c[0] == v ? 0 : (c[1] == v ? 1 : 2);
    VOQMathPoint at, to1, to2;
    mesh_->GetVertexPosition(c[k], at);
    mesh_->GetVertexPosition(c[(k + 1) % 3], to1);
    mesh_->GetVertexPosition(c[(k + 2) % 3], to2);
    // Weighting by the angle at the vertex makes the result independent of how a flat face is
    // split: two 45 degree corners weigh the same as one of 90 degrees.
    sum = sum + n * (to1 - at).GetAngleTo(to2 - at);
  }
  // The sum is zero when no triangle contributes or when opposite normals cancel, and then there
  // is no direction to return.
  if (!sum.IsFinite() || FAILED(sum.Normalize())) return E_FAIL;
  normal = sum;
  return S_OK;
}

bool VOQCldPolygon::IsValid() const {
  for (int t = 1; t <= mesh_->GetNbTriangles(); ++t)
    if (mesh_->IsTriangleActive(t)) return true;
  return false;
}

int VOQCldPolygon::AddTriangle(int a, int b, int c, bool active) {
  const int t = mesh_->AddTriangle(a, b, c, active);
  // A refused triangle changes nothing, so the caches stay.
  if (t) {
    Touch();
    InvalidateAttributeCaches();
  }
  return t;
}

namespace {
// True when each of the `count` numbers lies in 1 .. last: one pass of a minimum and a
// maximum, which the compiler vectorises (a test and a branch per number it would not).
bool AllInRange(const int* numbers, long count, int last) {
  // With a count of 0 these starting values pass the test below, and the pointer is not read.
  int low = INT_MAX, high = INT_MIN;
  for (long k = 0; k < count; ++k) {
    low = std::min(low, numbers[k]);
    high = std::max(high, numbers[k]);
  }
  return low >= 1 && high <= last;
}
}  // namespace

// Appends points and the triangles over them. The triangles number the given points from 1,
// whatever the cell already holds; AppendTriangles() adds the shift.
template <class Real>
HRESULT VOQCldPolygon::Fill(int nbPoints, const Real* xyz, int nbTriangles, const int* vertices) {
  if (nbPoints < 0 || nbTriangles < 0 || (nbPoints > 0 && !xyz) || (nbTriangles > 0 && !vertices))
    return E_INVALIDARG;
  // Checked before any point is added, so a number out of range leaves the cell unchanged.
  if (!AllInRange(vertices, 3L * nbTriangles, nbPoints)) return E_INVALIDARG;
  const int first = Points().Size();
  ReservePoints(first + nbPoints);
  if constexpr (std::is_same_v<Real, double>) {
    if (nbPoints > 0) AddPoints(nbPoints, xyz);
  } else {
    // Widened a block at a time, which hands out the identifiers the points would take one
    // by one.
    constexpr int kBlock = 1 << 14;
    // Reused for each block, so it holds at most 3 * 16384 = 49152 values however many points come
    // in.
    std::vector<double> wide;
    for (int i = 0; i < nbPoints; i += kBlock) {
      const int n = std::min(kBlock, nbPoints - i);
      wide.assign(xyz + 3 * static_cast<std::size_t>(i), xyz + 3 * static_cast<std::size_t>(i + n));
      AddPoints(n, wide.data());
    }
  }
  // The numbers were checked against the points given; only points the table refused (at
  // its size limit) call for a second look.
  const int added = GetNbPoints(0) - first;
  if (added < nbPoints && !AllInRange(vertices, 3L * nbTriangles, added)) return E_INVALIDARG;
  return AppendTriangles(nbTriangles, vertices, first);
}

HRESULT VOQCldPolygon::AddTriangles(int nbTriangles, const int* vertices, int offset) {
  if (nbTriangles < 0 || (nbTriangles > 0 && !vertices)) return E_INVALIDARG;
  if (!AllInRange(vertices, 3L * nbTriangles, GetNbPoints(0) - offset)) return E_INVALIDARG;
  return AppendTriangles(nbTriangles, vertices, offset);
}

// Expects numbers already checked by the caller. The mesh may still leave out a triangle, for
// instance one that names a vertex twice, and the result is S_OK all the same.
HRESULT VOQCldPolygon::AppendTriangles(int nbTriangles, const int* vertices, int offset) {
  if (nbTriangles == 0) return S_OK;
  int added = 0;
  // Numbers that need no shift go to the mesh directly, without a copy.
  if (offset == 0) {
    added = mesh_->AddTriangles(nbTriangles, vertices);
  } else {
    constexpr int kBlock = 1 << 14;
    std::vector<int> shifted;
    for (int t = 0; t < nbTriangles; t += kBlock) {
      const int n = std::min(kBlock, nbTriangles - t);
      shifted.assign(vertices + 3 * static_cast<std::size_t>(t), vertices + 3 * static_cast<std::size_t>(t + n));
      // With an offset of 100, {1, 2, 3} becomes {101, 102, 103}.
      for (int& v : shifted) v += offset;
      added += mesh_->AddTriangles(n, shifted.data());
    }
  }
  if (added > 0) {
    Touch();
    InvalidateAttributeCaches();
  }
  return S_OK;
}

HRESULT VOQCldPolygon::SetLattice(std::shared_ptr<const VOQCldLattice> lattice) {
  // The mesh refuses a null lattice, and any lattice once it has vertices or triangles.
  if (!mesh_->SetLattice(std::move(lattice))) return E_FAIL;
  GeometryChanged();
  InvalidateAttributeCaches();
  return S_OK;
}

HRESULT VOQCldPolygon::SetPointsAndTriangles(int nbPoints, const float* xyz, int nbTriangles, const int* vertices) {
  return Fill(nbPoints, xyz, nbTriangles, vertices);
}

HRESULT VOQCldPolygon::SetPointsAndTriangles(int nbPoints, const double* xyz, int nbTriangles, const int* vertices) {
  return Fill(nbPoints, xyz, nbTriangles, vertices);
}

// Option 0 counts active triangles one by one; any other value gives the full number, inactive
// ones included.
int VOQCldPolygon::GetNbTriangles(int option) const {
  // A lattice's triangles are all active.
  if (option != 0 || mesh_->Lattice()) return mesh_->GetNbTriangles();
  int n = 0;
  for (int t = 1; t <= mesh_->GetNbTriangles(); ++t) n += mesh_->IsTriangleActive(t) ? 1 : 0;
  return n;
}

VOQMathBox VOQCldPolygon::ComputeBox(VOQThreadPool* pool) const {
  // Asks the point table and not the mesh: the points can still come from a lattice after an edit
  // has turned the triangles into stored ones.
  if (const VOQCldLattice* lattice = Points().Lattice()) return lattice->Box(pool);
  return VOQCldUniCell::ComputeBox(pool);
}

HRESULT VOQCldPolygon::GetTriangle(int t, int vertices[3]) const { return mesh_->GetTriangleVertices(t, vertices); }

HRESULT VOQCldPolygon::SetTriangle(int t, int a, int b, int c) {
  const HRESULT hr = mesh_->SetTriangleVertices(t, a, b, c);
  if (SUCCEEDED(hr)) {
    Touch();
    InvalidateAttributeCaches();
  }
  return hr;
}

bool VOQCldPolygon::IsTriangleActive(int t) const { return mesh_->IsTriangleActive(t); }

HRESULT VOQCldPolygon::SetTriangleActive(int t, bool active) { return mesh_->SetTriangleActive(t, active); }

// The caller receives a reference and must release it. That also holds when the result is false
// because the mesh has no triangles; only a null mesh carries no reference.
bool VOQCldPolygon::GetMesh(VOQIPolyMesh*& mesh) const {
  if (VOQFaultPoints::Hit("VOQCldPolygon::GetMesh")) {
    mesh = nullptr;
    return false;
  }
  mesh_->AddRef();
  mesh = mesh_;
  return mesh_->GetNbTriangles() > 0;
}

bool VOQCldPolygon::IsVertexUsed(int v) const { return mesh_->IsVertexUsed(v); }

HRESULT VOQCldPolygon::RemoveVertex(int v) {
  const HRESULT hr = mesh_->RemoveVertex(v);
  if (SUCCEEDED(hr)) GeometryChanged();
  return hr;
}

HRESULT VOQCldPolygon::SetPointActive(int v, bool active) {
  // Deactivating a vertex takes the same route as removing it, so one still named by a triangle is
  // refused and stays active.
  if (!active) return RemoveVertex(v);
  return VOQCldUniCell::SetPointActive(v, true);
}

HRESULT VOQCldPolygon::Compact() {
  std::vector<int> oldToNew;
  // Runs first, because it produces the map from old to new numbers that the marks need.
  mesh_->Compact(&oldToNew);
  // Survey marks are kept by vertex number: they follow the vertices to their new numbers.
  VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
  if (auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(GetAttribute(&VOQCldSurveyPntAttr::_UAID)))
    marks->Renumber(oldToNew);
  GeometryChanged();
  InvalidateAttributeCaches();
  return S_OK;
}

// Gives the numbers of the active vertices in rising order. The caller owns the array and frees it
// with delete[]; with no active vertex it is null and the result is still S_OK.
HRESULT VOQCldPolygon::GetVertexList(int& count, int*& vertices) const {
  const VOQCldPointTable& t = Points();
  count = t.ActiveCount();
  vertices = nullptr;
  if (count == 0) return S_OK;
  // The loop below fills this exactly, provided that ActiveCount() agrees with the flags.
  vertices = new int[static_cast<std::size_t>(count)];
  int k = 0;
  for (int i = 1; i <= t.Size(); ++i)
    if (t.ActiveAt(i)) vertices[k++] = i;
  return S_OK;
}
