/*
 * Stores a polyhedral body as one vertex array and one triangle array, and builds shells, lumps
 * and wires over them by number. Numbers are 1-based, so 0 and null are free to mean refusal.
 * Construction goes bottom up: vertices first, then the triangles that index them, then shells,
 * then lumps made from shells already in the body. Each new domain gets a cell of its dimension,
 * which the cell queries filter on. Changes to the geometry or the domains pass through Modified,
 * which keeps the modification count and the attribute caches in step.
 */
#include "VOQBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "VOQFace.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactory.h"
#include "VOQUninitialisedAllocator.h"

VOQImplementClass(VOQBody, TypeOfClass_Implementation, VOQGeometry, "VOQBody")

VOQBody* VOQBody::Create(VOQGeoFactory* factory, bool polyhedral) {
  if (!factory || VOQFaultPoints::Hit("VOQBody::Create")) return nullptr;
  auto* body = new VOQBody(factory, polyhedral);
  if (!body) return nullptr;
  factory->Adopt(body);
  return body;
}

VOQBody::VOQBody(VOQGeoFactory* factory, bool polyhedral)
    : VOQGeometry(MetaObject()->GetName(), factory), polyhedral_(polyhedral) {}

// The body drops its reference to each cell and domain. body_ is cleared before Release, so a
// domain that outlives the body holds no dangling pointer to it. Shells bounding a lump sit in
// lumpShells_, not in domains_, hence the second loop.
VOQBody::~VOQBody() {
  for (VOQCell* c : cells_) c->Release();
  for (auto& [v, c] : vertexCells_) c->Release();
  for (VOQDomain* d : domains_) {
    d->body_ = nullptr;
    d->Release();
  }
  for (VOQShell* s : lumpShells_) {
    s->body_ = nullptr;
    s->Release();
  }
}

// The finite test rejects NaN and infinity; a refused value leaves the previous sag in force.
HRESULT VOQBody::SetSag(double sag) {
  if (!std::isfinite(sag) || !(sag > 0.0)) return E_INVALIDARG;
  sag_ = sag;
  return S_OK;
}

void VOQBody::GetSagAndStep(double& sag, double& step) const {
  sag = sag_;
  step = 0.0;
}

// The counts are totals, not additions: with 80 vertices stored, Reserve(100, 0) leaves room for
// 20 more. The advice follows reserve because reserve may move the array to a new block. Contents
// do not change, so Modified is not called.
void VOQBody::Reserve(int vertices, int triangles) {
  // Room that is filled next, in huge pages where it is large: far fewer page faults.
  if (vertices > 0 && vertices_.capacity() < static_cast<std::size_t>(vertices)) {
    vertices_.reserve(static_cast<std::size_t>(vertices));
    VOQAdviseHugePages(vertices_.data(), vertices_.capacity() * sizeof(VOQMathPoint));
  }
  if (triangles > 0 && triangles_.capacity() < static_cast<std::size_t>(triangles)) {
    triangles_.reserve(static_cast<std::size_t>(triangles));
    VOQAdviseHugePages(triangles_.data(), triangles_.capacity() * sizeof(std::array<int, 3>));
  }
}

int VOQBody::AddVertex(const VOQMathPoint& p) {
  vertices_.push_back(p);
  Modified();
  return GetNbVertices();
}

// Moving a vertex leaves the closed flag of the shells valid, since that depends on vertex numbers
// and not on positions.
HRESULT VOQBody::SetVertex(int v, const VOQMathPoint& p) {
  if (v < 1 || v > GetNbVertices()) return E_INVALIDARG;
  vertices_[static_cast<std::size_t>(v - 1)] = p;
  Modified();
  return S_OK;
}

void VOQBody::Modified() {
  ++modifications_;
  InvalidateAttributeCaches();
}

HRESULT VOQBody::GetVertex(int v, VOQMathPoint& p) const {
  if (v < 1 || v > GetNbVertices()) return E_INVALIDARG;
  p = vertices_[static_cast<std::size_t>(v - 1)];
  return S_OK;
}

int VOQBody::AddTriangle(int a, int b, int c) {
  for (int v : {a, b, c})
    if (v < 1 || v > GetNbVertices()) return 0;
  if (a == b || b == c || a == c) return 0;
  triangles_.push_back({a, b, c});
  Modified();
  return GetNbTriangles();
}

// p must not point into this body's own vertices: the insertion may reallocate them while it
// reads.
void VOQBody::AddVertices(const VOQMathPoint* p, std::size_t n) {
  if (n == 0) return;
  vertices_.insert(vertices_.end(), p, p + n);
  Modified();
}

// All or nothing: the whole batch is checked before the first insertion, so a false answer leaves
// the body unchanged.
bool VOQBody::AddTriangles(const std::array<int, 3>* t, std::size_t n) {
  const int count = GetNbVertices();
  for (std::size_t k = 0; k < n; ++k) {
    const auto [a, b, c] = t[k];
    if (a < 1 || a > count || b < 1 || b > count || c < 1 || c > count || a == b || b == c || a == c) return false;
  }
  if (n == 0) return true;
  triangles_.insert(triangles_.end(), t, t + n);
  Modified();
  return true;
}

HRESULT VOQBody::GetTriangle(int t, int vertices[3]) const {
  if (t < 1 || t > GetNbTriangles() || !vertices) return E_INVALIDARG;
  for (int k = 0; k < 3; ++k) vertices[k] = triangles_[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k)];
  return S_OK;
}

// For dimension 2 the domain must really be a VOQShell, as the cast is unchecked. The cell goes
// into cells_, which the destructor releases.
VOQCell* VOQBody::NewCell(int dimension, VOQDomain* domain, int vertex) {
  VOQCell* cell =
      dimension == 2 ? new VOQFace(static_cast<VOQShell*>(domain)) : new VOQCell(dimension, domain, vertex);
  if (cell) cells_.push_back(cell);
  return cell;
}

VOQShell* VOQBody::AddShell(const std::vector<int>& triangles) {
  if (triangles.empty()) return nullptr;
  // One flag per triangle number, entry 0 unused; it refuses a triangle listed twice.
  std::vector<bool> seen(triangles_.size() + 1, false);
  for (int t : triangles) {
    if (t < 1 || t > GetNbTriangles() || seen[static_cast<std::size_t>(t)]) return nullptr;
    seen[static_cast<std::size_t>(t)] = true;
  }
  // Closed: each directed edge once, and its reverse once, that is each undirected edge
  // exactly twice, once each way. An edge is one 64-bit key: its smaller vertex in bits 33-63,
  // its larger in bits 1-32 (vertex numbers are 1 to 2^31 - 1) and bit 0 set when it runs from
  // the larger to the smaller; sorted, a closed shell's keys come as pairs (k, k + 1), k even.
  const auto key = [](int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    // Edge 3 to 5 gives (3 << 33) + 10 and edge 5 to 3 gives (3 << 33) + 11, so the two sort next
    // to each other.
    return (lo << 33) | (hi << 1) | (a > b ? 1U : 0U);
  };
  // A closed shell's directed edges are, as a multiset, their own reverses, so the sums of a
  // hash over the edges and over their reverses agree; when they differ (an open surface,
  // such as a terrain, at once) the shell is open without sorting. Equal sums prove nothing:
  // the sort decides.
  const auto mix = [](std::uint64_t a, std::uint64_t b) {
    // Only a is multiplied, so the hash depends on the edge's direction; a symmetric one would
    // make both sums agree for open shells too.
    std::uint64_t z = a * 0x9E3779B97F4A7C15ULL + b;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  std::uint64_t forward = 0, backward = 0;
  for (int t : triangles) {
    const auto& v = triangles_[static_cast<std::size_t>(t - 1)];
    for (int k = 0; k < 3; ++k) {
      const auto a = static_cast<std::uint64_t>(v[static_cast<std::size_t>(k)]);
      const auto b = static_cast<std::uint64_t>(v[static_cast<std::size_t>((k + 1) % 3)]);
      forward += mix(a, b);
      backward += mix(b, a);
    }
  }
  // An odd number of edges cannot pair up, and the even count also keeps edges[i + 1] in range
  // below.
  bool closed = forward == backward && (3 * triangles.size()) % 2 == 0;
  if (closed) {
    std::vector<std::uint64_t> edges;
    edges.reserve(3 * triangles.size());
    for (int t : triangles) {
      const auto& v = triangles_[static_cast<std::size_t>(t - 1)];
      edges.push_back(key(v[0], v[1]));
      edges.push_back(key(v[1], v[2]));
      edges.push_back(key(v[2], v[0]));
    }
    std::sort(edges.begin(), edges.end());
    // An edge used twice each way sorts as k, k, k + 1, k + 1; the first pair fails and the shell
    // is open.
    for (std::size_t i = 0; closed && i < edges.size(); i += 2)
      closed = (edges[i] & 1U) == 0 && edges[i + 1] == edges[i] + 1;
  }
  auto* shell = new VOQShell(this, triangles, closed);
  if (!shell) return nullptr;
  domains_.push_back(shell);
  NewCell(2, shell, 0);
  Modified();
  return shell;
}

VOQLump* VOQBody::AddLump(const std::vector<VOQShell*>& shells) {
  if (shells.empty()) return nullptr;
  for (VOQShell* s : shells) {
    if (!s || !s->IsClosed() || std::count(shells.begin(), shells.end(), s) != 1) return nullptr;
    // A shell already bounding another lump has left domains_, so it is refused here. The checks
    // finish before anything is moved.
    if (std::find(domains_.begin(), domains_.end(), s) == domains_.end()) return nullptr;
  }
  auto* lump = new VOQLump(this, shells);
  if (!lump) return nullptr;
  // The shells now bound the lump: out of the domains, kept alive by the body.
  for (VOQShell* s : shells) {
    // Erasing renumbers the domains: shell, wire, shell becomes wire, lump, and GetDomain(1) now
    // answers the wire. The shells' own cells stay in cells_.
    domains_.erase(std::find(domains_.begin(), domains_.end(), s));
    lumpShells_.push_back(s);
  }
  domains_.push_back(lump);
  NewCell(3, lump, 0);
  Modified();
  return lump;
}

VOQWire* VOQBody::AddWire(const std::vector<int>& vertices) {
  if (vertices.size() < 2) return nullptr;
  for (int v : vertices)
    if (v < 1 || v > GetNbVertices()) return nullptr;
  auto* wire = new VOQWire(this, vertices);
  if (!wire) return nullptr;
  domains_.push_back(wire);
  NewCell(1, wire, 0);
  Modified();
  return wire;
}

VOQDomain* VOQBody::GetDomain(int i) const {
  return (i < 1 || i > GetNbDomains()) ? nullptr : domains_[static_cast<std::size_t>(i - 1)];
}

std::vector<const VOQShell*> VOQBody::GetClosedShells() const {
  std::vector<const VOQShell*> shells;
  for (VOQDomain* d : domains_) {
    if (auto* s = dynamic_cast<VOQShell*>(d); s && s->IsClosed()) shells.push_back(s);
    // No closed test is needed here, because AddLump admits closed shells only.
    if (auto* l = dynamic_cast<VOQLump*>(d))
      for (int k = 1; k <= l->GetNbShells(); ++k) shells.push_back(l->GetShell(k));
  }
  return shells;
}

HRESULT VOQBody::GetAllCells(VOQListPtrVOQCell& cells, int dimension) {
  cells.RemoveAll();
  if (dimension < 0 || dimension > 3) return E_INVALIDARG;
  if (dimension > 0) {
    for (VOQCell* c : cells_)
      if (c->GetDimension() == dimension) cells.Append(c);
    return S_OK;
  }
  // Dimension 0 means isolated vertices, used by no triangle and no wire. A triangle counts even
  // when no shell contains it.
  std::vector<bool> used(vertices_.size() + 1, false);
  for (const auto& t : triangles_)
    for (int v : t) used[static_cast<std::size_t>(v)] = true;
  for (VOQDomain* d : domains_)
    if (auto* w = dynamic_cast<VOQWire*>(d))
      for (int v : w->GetVertices()) used[static_cast<std::size_t>(v)] = true;
  for (int v = 1; v <= GetNbVertices(); ++v) {
    if (used[static_cast<std::size_t>(v)]) continue;
    // The cell is made on first request and kept in the map, so later calls answer the same
    // object.
    VOQCell*& cell = vertexCells_[v];
    if (!cell) cell = new VOQCell(0, nullptr, v);
    if (cell) cells.Append(cell);
  }
  return S_OK;
}

// Tries the highest dimension first; -1 means there are no cells at all. Not const, since the
// query for dimension 0 may create cells.
int VOQBody::GetDimension() {
  for (int d = 3; d >= 0; --d) {
    VOQListPtrVOQCell cells;
    GetAllCells(cells, d);
    if (cells.Size() > 0) return d;
  }
  return -1;
}

// Covers all stored vertices, including those that no triangle or wire uses.
VOQMathBox VOQBody::GetBoundingBox() const {
  VOQMathBox box;
  for (const VOQMathPoint& p : vertices_) box.AddInside(p);
  return box;
}
