/*
 * Moves geometry between topological bodies, poly meshes, cloud bodies and the basic mesh and
 * cloud structures. Polygons built from a topological body go through MakePolygon, which keeps
 * only the vertices in use and renumbers them. AddPolygon also lists the polygon in the cloud
 * body, while polygons newly made for a caller are created in a body but not added to its cells
 * here. Numbers count from 1 in bodies and polygons and from 0 in the basic mesh. A polygon, scan
 * or cloud is completed once it is filled.
 */
#include "VOQCldPolygonServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "VOQFaultPoints.h"

namespace {
// Copies point data of vertex v of `from` onto the new vertex w of `to`.
void CopyPointData(const VOQCldPolygon* from, int v, VOQCldPolygon* to, int w) {
  unsigned char r, g, b, a;
  // Colour is copied only on S_OK, so another success code such as S_FALSE leaves the colour of
  // the new vertex alone.
  if (from->GetPointColor(v, r, g, b, a) == S_OK) to->SetPointColor(w, r, g, b, a);
  int symbol = 0;
  if (SUCCEEDED(from->GetPointSymbol(v, symbol))) to->SetPointSymbol(w, symbol);
}

// A new polygon made in `cloud` (not listed) on the given triangles of the body, in their
// order, over the vertices they use in ascending number; completed. Null when it cannot be made.
VOQCldPolygon* MakePolygon(VOQGeoFactoryProtected* factory, VOQCldBody* cloud, const VOQBody* body,
                           const std::vector<int>& triangles) {
  VOQCldPolygon* polygon = factory->CreateCldPolygon(cloud);
  if (!polygon) return nullptr;
  // Per body vertex: 0 is unused, -1 is used, and later its number in the polygon. A single
  // triangle on vertices 2, 5 and 7 turns these into 1, 2 and 3.
  std::vector<int> number(static_cast<std::size_t>(body->GetNbVertices()) + 1, 0);
  for (int t : triangles) {
    int v[3];
    body->GetTriangle(t, v);
    for (int k : v) number[static_cast<std::size_t>(k)] = -1;
  }
  for (int v = 1; v <= body->GetNbVertices(); ++v) {
    if (number[static_cast<std::size_t>(v)] == 0) continue;
    VOQMathPoint p;
    body->GetVertex(v, p);
    number[static_cast<std::size_t>(v)] = polygon->AddVertex(p);
  }
  for (int t : triangles) {
    int v[3];
    body->GetTriangle(t, v);
    polygon->AddTriangle(number[static_cast<std::size_t>(v[0])], number[static_cast<std::size_t>(v[1])],
                         number[static_cast<std::size_t>(v[2])]);
  }
  polygon->Complete();
  return polygon;
}

// A polygon in `cloud` on the given triangles of the body, listed there.
bool AddPolygon(VOQGeoFactoryProtected* factory, VOQCldBody* cloud, const VOQBody* body,
                const std::vector<int>& triangles) {
  VOQCldPolygon* polygon = MakePolygon(factory, cloud, body, triangles);
  if (polygon) cloud->AddCell(polygon);
  return polygon != nullptr;
}
}  // namespace

VOQCldPolygon* VOQCldPolygonServices::GetFirstPolygon(const VOQCldBody* body) {
  if (!body) return nullptr;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  // This list counts from 1, so cells[1] is the first entry; the cast relies on the type code
  // filter above.
  return cells.Size() > 0 ? static_cast<VOQCldPolygon*>(cells[1]) : nullptr;
}

// Copies the active triangles, with the colours and symbols of their vertices, into a new polygon
// of the same body. When all are active it returns S_OK with extracted null, so a caller must go
// on with the original polygon; with none active it fails.
HRESULT VOQCldPolygonServices::ExtractActivePolygon(VOQCldPolygon* polygon, VOQCldPolygon*& extracted) {
  extracted = nullptr;
  if (!polygon || !polygon->GetBody()) return E_INVALIDARG;
  // This count takes in inactive triangles, so that t runs over every triangle number.
  const int n = polygon->GetNbTriangles(1);
  std::vector<int> active;
  for (int t = 1; t <= n; ++t)
    if (polygon->IsTriangleActive(t)) active.push_back(t);
  if (active.empty()) return E_FAIL;
  if (static_cast<int>(active.size()) == n) return S_OK;

  auto* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(polygon->GetFactory());
  if (!factory) return E_INVALIDARG;
  VOQCldPolygon* part = factory->CreateCldPolygon(polygon->GetBody());
  if (!part) return E_OUTOFMEMORY;
  std::vector<int> number(static_cast<std::size_t>(polygon->GetNbPoints(0)) + 1, 0);
  for (int t : active) {
    int v[3];
    polygon->GetTriangle(t, v);
    for (int k : v) number[static_cast<std::size_t>(k)] = -1;
  }
  for (int v = 1; v <= polygon->GetNbPoints(0); ++v) {
    if (number[static_cast<std::size_t>(v)] == 0) continue;
    VOQMathPoint p;
    polygon->GetPoint(v, p);
    number[static_cast<std::size_t>(v)] = part->AddVertex(p);
    CopyPointData(polygon, v, part, number[static_cast<std::size_t>(v)]);
  }
  for (int t : active) {
    int v[3];
    polygon->GetTriangle(t, v);
    part->AddTriangle(number[static_cast<std::size_t>(v[0])], number[static_cast<std::size_t>(v[1])],
                      number[static_cast<std::size_t>(v[2])]);
  }
  part->Complete();
  extracted = part;
  return S_OK;
}

// Each shell, alone or in a lump, becomes a polygon, the triangles in no shell share one more,
// each wire becomes a scan, and vertices that no triangle or wire uses go into one point cloud. A
// body with one shell, one wire and two isolated vertices gives three cells.
VOQCldBody* VOQCldPolygonServices::CreateCldBodyFromBodyPH(VOQGeoFactoryProtected* factory, VOQBody* body) {
  if (!factory || !body || !body->IsPolyhedral()) return nullptr;
  VOQCldBody* cloud = factory->CreateCldBody();
  if (!cloud) return nullptr;
  // Each failure from here on goes through this, so no half-filled cloud body stays in the
  // factory.
  auto fail = [&]() -> VOQCldBody* {
    factory->Remove(cloud);
    return nullptr;
  };

  std::vector<bool> inShell(static_cast<std::size_t>(body->GetNbTriangles()) + 1, false);
  std::vector<bool> used(static_cast<std::size_t>(body->GetNbVertices()) + 1, false);
  std::vector<const VOQShell*> shells;
  std::vector<const VOQWire*> wires;
  for (int i = 1; i <= body->GetNbDomains(); ++i) {
    VOQDomain* d = body->GetDomain(i);
    if (auto* s = dynamic_cast<VOQShell*>(d)) shells.push_back(s);
    if (auto* l = dynamic_cast<VOQLump*>(d))
      for (int k = 1; k <= l->GetNbShells(); ++k) shells.push_back(l->GetShell(k));
    if (auto* w = dynamic_cast<VOQWire*>(d)) wires.push_back(w);
  }
  for (const VOQShell* s : shells) {
    for (int t : s->GetTriangles()) inShell[static_cast<std::size_t>(t)] = true;
    if (!AddPolygon(factory, cloud, body, s->GetTriangles())) return fail();
  }
  std::vector<int> loose;
  for (int t = 1; t <= body->GetNbTriangles(); ++t) {
    int v[3];
    body->GetTriangle(t, v);
    // Marks the corners of shell and loose triangles alike; this and the wire pass must be
    // finished before isolated vertices are sought.
    for (int k : v) used[static_cast<std::size_t>(k)] = true;
    if (!inShell[static_cast<std::size_t>(t)]) loose.push_back(t);
  }
  if (!loose.empty() && !AddPolygon(factory, cloud, body, loose)) return fail();
  for (const VOQWire* w : wires) {
    VOQCldScan* scan = factory->CreateCldScan(cloud);
    if (!scan) return fail();
    for (int v : w->GetVertices()) {
      VOQMathPoint p;
      body->GetVertex(v, p);
      scan->AddPoint(p);
      used[static_cast<std::size_t>(v)] = true;
    }
    scan->Complete();
    cloud->AddCell(scan);
  }
  VOQCldCloud* points = nullptr;
  for (int v = 1; v <= body->GetNbVertices(); ++v) {
    if (used[static_cast<std::size_t>(v)]) continue;
    // Made at the first isolated vertex, so a body without any gets no empty cloud cell.
    if (!points && !(points = factory->CreateCldCloud(cloud))) return fail();
    VOQMathPoint p;
    body->GetVertex(v, p);
    points->AddPoint(p);
  }
  if (points) {
    points->Complete();
    cloud->AddCell(points);
  }
  cloud->Complete();
  return cloud;
}

VOQCldPolygon* VOQCldPolygonServices::Tessellate(VOQBody* body, VOQCldBody* cloud, double sag, double step,
                                                 double angle) {
  if (!body || !cloud || VOQFaultPoints::Hit("VOQCldPolygonServices::Tessellate")) return nullptr;
  // Sag, step and angle are checked but do not shape the result, which takes the body's own
  // triangles as they stand.
  for (double value : {sag, step, angle})
    if (!std::isfinite(value) || value < 0.0) return nullptr;
  auto* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(cloud->GetFactory());
  if (!factory || body->GetNbTriangles() == 0) return nullptr;
  std::vector<int> all(static_cast<std::size_t>(body->GetNbTriangles()));
  for (std::size_t t = 0; t < all.size(); ++t) all[t] = static_cast<int>(t) + 1;
  return MakePolygon(factory, cloud, body, all);
}

VOQCldPolygon* VOQCldPolygonServices::CreatePolygonFromPolyMesh(VOQGeoFactoryProtected* factory,
                                                                const VOQIPolyMesh* mesh, VOQCldBody* body) {
  if (!factory || !mesh || !body) return nullptr;
  // Everything is read and checked before the cell is made, so that a refused mesh leaves
  // nothing in the body.
  const int nv = mesh->GetNbVertices(), nt = mesh->GetNbTriangles();
  std::vector<double> xyz;
  std::vector<int> corners;
  std::vector<bool> active;
  try {
    // Reserving first turns a size too large for memory into a null return before the mesh is
    // read.
    xyz.reserve(3 * static_cast<std::size_t>(nv));
    corners.reserve(3 * static_cast<std::size_t>(nt));
    active.reserve(static_cast<std::size_t>(nt));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (int v = 1; v <= nv; ++v) {
    VOQMathPoint p;
    if (FAILED(mesh->GetVertexPosition(v, p))) return nullptr;
    xyz.insert(xyz.end(), {p.GetX(), p.GetY(), p.GetZ()});
  }
  for (int t = 1; t <= nt; ++t) {
    int v[3];
    if (FAILED(mesh->GetTriangleVertices(t, v))) return nullptr;
    // Comparing each corner with the next, and the last with the first, catches any repeated pair:
    // in 4, 7, 4 the last equals the first.
    for (int k = 0; k < 3; ++k)
      if (v[k] < 1 || v[k] > nv || v[k] == v[(k + 1) % 3]) return nullptr;
    corners.insert(corners.end(), v, v + 3);
    active.push_back(mesh->IsTriangleActive(t));
  }
  VOQCldPolygon* polygon = factory->CreateCldPolygon(body);
  if (!polygon) return nullptr;
  // All points go in, used or not, in mesh order, so the vertex numbers of the mesh serve the
  // polygon unchanged.
  if (nv > 0) polygon->AddPoints(nv, xyz.data());
  for (int t = 0; t < nt; ++t) {
    const int* v = &corners[3 * static_cast<std::size_t>(t)];
    polygon->AddTriangle(v[0], v[1], v[2], active[static_cast<std::size_t>(t)]);
  }
  polygon->Complete();
  return polygon;
}

// The caller owns the returned mesh. It holds every vertex but only the active triangles, so the
// corners need just a shift: 1, 2, 3 becomes 0, 1, 2.
VOQCldBasicMesh* VOQCldPolygonServices::CreateBasicMesh(VOQCldPolygon* polygon) {
  if (!polygon || VOQFaultPoints::Hit("VOQCldPolygonServices::CreateBasicMesh")) return nullptr;
  try {
    auto mesh = std::make_unique<VOQCldBasicMesh>();
    const int nv = polygon->GetNbPoints(0);
    mesh->vertices.resize(static_cast<std::size_t>(nv));
    for (int i = 1; i <= nv; ++i) polygon->GetPoint(i, mesh->vertices[static_cast<std::size_t>(i - 1)].data());
    const int nt = polygon->GetNbTriangles(1);
    mesh->triangles.reserve(static_cast<std::size_t>(polygon->GetNbTriangles(0)));
    for (int t = 1; t <= nt; ++t) {
      int v[3];
      if (!polygon->IsTriangleActive(t) || FAILED(polygon->GetTriangle(t, v))) continue;
      mesh->triangles.push_back({v[0] - 1, v[1] - 1, v[2] - 1});
    }
    return mesh.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

VOQCldBasicCloud* VOQCldPolygonServices::CreateBasicCloud(VOQCldBody* body) {
  if (!body || VOQFaultPoints::Hit("VOQCldPolygonServices::CreateBasicCloud")) return nullptr;
  int count = 0;
  int* ids = nullptr;
  double* xyz = nullptr;
  try {
    auto cloud = std::make_unique<VOQCldBasicCloud>();
    // A body whose points cannot be read, or that has none, gives an empty cloud and not null.
    if (SUCCEEDED(body->GetPointIdentifiers(count, ids)) && count > 0 &&
        SUCCEEDED(body->GetPointsCoordinates(count, ids, xyz)) && xyz)
      for (int i = 0; i < count; ++i) cloud->AddPoint({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
    // The arrays are filled by the calls on the body and freed here. Both pointers start null, so
    // deleting one that was not set does nothing.
    delete[] ids;
    delete[] xyz;
    return cloud.release();
  } catch (const std::bad_alloc&) {
    delete[] ids;
    delete[] xyz;
    return nullptr;
  }
}
