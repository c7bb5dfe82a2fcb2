#include "VOQCldGenServices.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "VOQCldPolygon.h"
#include "VOQExtremeScaleServices.h"
#include "VOQDocument.h"
#include "VOQGeoFactory.h"
#include "VOQGmoUtilitiesBody.h"
#include "VOQICldFactory.h"
#include "VOQIContainerOfDocument.h"
#include "VOQIGSMFactory.h"
#include "VOQIMMNotifier.h"
#include "VOQIMechanicalFeature.h"
#include "VOQMsgCatalog.h"
#include "VOQParmDictionary.h"
#include "VOQThreadPool.h"

namespace {
// The interface `Interface` of the feature's container, counted for the caller.
template <class Interface>
Interface* ContainerInterface(const VOQISpecObject_var& feature) {
  if (!feature) return nullptr;
  VOQIContainer_var container = feature->GetFeatContainer();
  if (!container) return nullptr;
  Interface* answer = nullptr;
  if (FAILED(container->QueryInterface(Interface::ClassId(), reinterpret_cast<void**>(&answer)))) return nullptr;
  return answer;
}

// Disjoint sets over 0..n-1 as a parent array, with path halving.
int Root(std::vector<int>& parent, int x) {
  while (parent[static_cast<std::size_t>(x)] != x) {
    int& p = parent[static_cast<std::size_t>(x)];
    p = parent[static_cast<std::size_t>(p)];
    x = p;
  }
  return x;
}

void Join(std::vector<int>& parent, int a, int b) {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
}

// The mesh check of one polygon cell over the triangles asked (option 0: the active ones):
// 0 when sound, 2 when no triangle is checked, else the code of its first fault in the order
// 7, 3, 4, 6, 5 (CheckMesh). Each vertex looks at the triangles around it: a neighbour shared
// by three of them is a non-manifold edge, by two running the same way an inconsistent one,
// and triangles that no chain of shared edges joins at the vertex make more than one fan.
// Without such faults the triangles of a vertex are one piece, so the pieces of the mesh
// are those of its vertices joined along the triangles. Cost O(T) time plus a sort of each
// vertex's few neighbours, the vertices looked at on the hardware's threads (VOQThreadPool);
// about 16 bytes per triangle and 8 per vertex, positions read in place.
int CheckCell(const VOQCldPolygon& polygon, int option) {
  const int nbVertices = polygon.GetNbPoints(0), nbTriangles = polygon.GetNbTriangles(1);
  // A whole grid of squares, every triangle active: only a coordinate can be at fault. Its
  // points are looked at in chunks on the hardware's threads.
  if (const VOQCldLattice* lattice = polygon.Lattice(); lattice && lattice->IsFullGrid()) {
    constexpr int kChunkPoints = 1 << 16;
    const int points = lattice->PointCount();
    const std::size_t chunks = static_cast<std::size_t>((points + kChunkPoints - 1) / kChunkPoints);
    std::vector<std::uint8_t> faulty(chunks, 0);
    VOQThreadPool pool(chunks > 1 ? 0 : 1);
    pool.For(chunks, [&](std::size_t chunk) {
      const int first = static_cast<int>(chunk) * kChunkPoints + 1, last = std::min(points, first + kChunkPoints - 1);
      for (int v = first; v <= last; ++v) {
        double xyz[3];
        polygon.GetPoint(v, xyz);
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
          faulty[chunk] = 1;
          return;
        }
      }
    });
    return std::find(faulty.begin(), faulty.end(), 1) != faulty.end() ? 7 : 0;
  }
  const auto checked = [&](int t, int corners[3]) {
    return (option != 0 || polygon.IsTriangleActive(t)) && SUCCEEDED(polygon.GetTriangle(t, corners));
  };
  // The checked triangles around each vertex, as index lists (vertex numbers from 1).
  std::vector<std::uint32_t> first(static_cast<std::size_t>(nbVertices) + 2, 0);
  std::vector<int> piece(static_cast<std::size_t>(nbVertices) + 1);
  std::iota(piece.begin(), piece.end(), 0);
  std::size_t corners = 0;
  for (int t = 1; t <= nbTriangles; ++t) {
    int c[3];
    if (!checked(t, c)) continue;
    for (int v : c) ++first[static_cast<std::size_t>(v) + 1];
    Join(piece, c[0], c[1]);
    Join(piece, c[0], c[2]);
    corners += 3;
  }
  if (corners == 0) return 2;
  for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
  std::vector<int> around(corners);
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (int t = 1; t <= nbTriangles; ++t) {
      int c[3];
      if (checked(t, c))
        for (int v : c) around[next[static_cast<std::size_t>(v)]++] = t;
    }
  }
  for (int v = 1; v <= nbVertices; ++v) {
    if (first[static_cast<std::size_t>(v)] == first[static_cast<std::size_t>(v) + 1]) continue;
    double xyz[3];
    polygon.GetPoint(v, xyz);
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) return 7;
  }

  // The faults of each vertex, looked at in chunks on the pool (each chunk writes its own
  // flags; the answer does not depend on the order).
  enum : std::uint8_t { kNonManifoldEdge = 1, kNonManifoldVertex = 2, kInconsistent = 4 };
  constexpr int kChunk = 1 << 15;
  const auto chunks = static_cast<std::size_t>(nbVertices / kChunk + 1);
  std::vector<std::uint8_t> faults(chunks, 0);
  struct Side {
    int other;     // the neighbour at the side's far end
    int triangle;  // index in the vertex's list
    bool out;      // the triangle runs from the vertex to the neighbour
  };
  const auto look = [&](std::size_t chunk) {
    std::vector<Side> sides;
    std::vector<int> fan;
    std::uint8_t found = 0;
    const int from = static_cast<int>(chunk) * kChunk + 1, to = std::min(nbVertices, from + kChunk - 1);
    for (int v = from; v <= to; ++v) {
      const std::uint32_t lo = first[static_cast<std::size_t>(v)], hi = first[static_cast<std::size_t>(v) + 1];
      if (hi == lo) continue;
      sides.clear();
      for (std::uint32_t i = lo; i < hi; ++i) {
        int c[3];
        polygon.GetTriangle(around[i], c);
        const int k = c[0] == v ? 0 : c[1] == v ? 1 : 2;
        sides.push_back({c[(k + 1) % 3], static_cast<int>(i - lo), true});
        sides.push_back({c[(k + 2) % 3], static_cast<int>(i - lo), false});
      }
      std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) {
        return a.other != b.other ? a.other < b.other : a.triangle < b.triangle;
      });
      fan.resize(hi - lo);
      std::iota(fan.begin(), fan.end(), 0);
      for (std::size_t i = 0; i < sides.size();) {
        std::size_t j = i;
        int out = 0;
        for (; j < sides.size() && sides[j].other == sides[i].other; ++j) {
          out += sides[j].out ? 1 : 0;
          if (j > i) Join(fan, sides[i].triangle, sides[j].triangle);
        }
        if (j - i >= 3) found |= kNonManifoldEdge;
        if (j - i == 2 && out != 1) found |= kInconsistent;
        i = j;
      }
      int fans = 0;
      for (std::size_t i = 0; i < fan.size(); ++i) fans += Root(fan, static_cast<int>(i)) == static_cast<int>(i) ? 1 : 0;
      if (fans > 1) found |= kNonManifoldVertex;
    }
    faults[chunk] = found;
  };
  VOQThreadPool pool(chunks > 1 ? 0 : 1);
  pool.For(chunks, look);
  std::uint8_t all = 0;
  for (std::uint8_t f : faults) all |= f;
  const bool nonManifoldEdge = (all & kNonManifoldEdge) != 0, nonManifoldVertex = (all & kNonManifoldVertex) != 0,
             inconsistent = (all & kInconsistent) != 0;
  if (nonManifoldEdge) return 3;
  if (nonManifoldVertex) return 4;
  if (inconsistent) return 6;
  int pieces = 0;
  for (int v = 1; v <= nbVertices; ++v)
    if (first[static_cast<std::size_t>(v)] != first[static_cast<std::size_t>(v) + 1] && Root(piece, v) == v) ++pieces;
  return pieces > 1 ? 5 : 0;
}
}  // namespace

VOQCldBody* VOQCldGenServices::GetCldBody(const VOQISpecObject_var& feature) {
  if (!feature) return nullptr;
  VOQBaseUnknown_var result = feature->GetResult();
  return dynamic_cast<VOQCldBody*>(result.get());
}

VOQBody* VOQCldGenServices::GetBody(const VOQISpecObject_var& feature) {
  VOQBody* body = nullptr;
  return SUCCEEDED(VOQGmoUtilitiesBody::GetBody(feature, body)) ? body : nullptr;
}

VOQDocument* VOQCldGenServices::GetPartDocument(const VOQISpecObject_var& feature) {
  VOQIMechanicalFeature_var mechanical = feature;
  if (!mechanical) return nullptr;
  VOQBaseUnknown_var part = mechanical->GetPart();
  return dynamic_cast<VOQDocument*>(part.get());
}

VOQIContainerOfDocument* VOQCldGenServices::GetContainerOfDocument(VOQDocument* document) {
  if (!document) return nullptr;
  VOQIContainerOfDocument* containers = nullptr;
  if (FAILED(document->QueryInterface(VOQIContainerOfDocument::ClassId(), reinterpret_cast<void**>(&containers))))
    return nullptr;
  return containers;
}

VOQICldFactory* VOQCldGenServices::GetCldFactory(const VOQISpecObject_var& feature) {
  return ContainerInterface<VOQICldFactory>(feature);
}

VOQIGSMFactory* VOQCldGenServices::GetGSMFactory(const VOQISpecObject_var& feature) {
  return ContainerInterface<VOQIGSMFactory>(feature);
}

VOQGeoFactory* VOQCldGenServices::GetGeoFactory(const VOQISpecObject_var& feature) {
  VOQDocument* document = GetPartDocument(feature);
  return document ? dynamic_cast<VOQGeoFactory*>(document->GetGeometricFactory()) : nullptr;
}

HRESULT VOQCldGenServices::RedrawObject(const VOQISpecObject_var& feature) {
  VOQIMMNotifier_var notifier = feature;
  if (!notifier) return E_FAIL;
  return notifier->Redraw(feature.get());
}

int VOQCldGenServices::CheckMesh(const VOQISpecObject_var& feature, int option) {
  if (!feature) return 1;
  VOQCldBody* body = GetCldBody(feature);
  if (!body) return 2;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  bool checked = false;
  for (VOQCldCell* cell : cells) {
    auto* polygon = dynamic_cast<VOQCldPolygon*>(cell);
    if (!polygon) continue;
    const int code = CheckCell(*polygon, option);
    if (code == 2) continue;
    if (code != 0) return code;
    checked = true;
  }
  return checked ? 0 : 2;
}

HRESULT VOQCldGenServices::Update(const VOQISpecObject_var& feature) {
  if (!feature) return E_FAIL;
  return feature->Update();
}

HRESULT VOQCldGenServices::GetCldInteractiveName(const VOQISpecObject_var& feature, VOQUnicodeString& name) {
  if (!feature) {
    name = VOQUnicodeString();
    return E_FAIL;
  }
  name = feature->GetName();
  return S_OK;
}

namespace {
VOQMathTransformation& PartPlacement() {
  static VOQMathTransformation placement;
  return placement;
}
}  // namespace

VOQMathTransformation VOQCldGenServices::GetPartTransformation() { return PartPlacement(); }

void VOQCldGenServices::SetPartTransformation(const VOQMathTransformation& placement) { PartPlacement() = placement; }

VOQGeoFactoryProtected* VOQCldGenServices::GetZEKFactory(const VOQISpecObject_var& feature) {
  if (!feature) return nullptr;
  VOQBaseUnknown_var object = feature->GetDocument();
  auto* document = dynamic_cast<VOQDocument*>(object.get());
  if (!document) return nullptr;
  auto* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(
      dynamic_cast<VOQGeoFactory*>(document->GetGeometricFactory()));
  if (!factory) {
    // The document makes its model's factory on first use, as for a build.
    VOQGeoFactoryProtected_var made;
    made.Attach(VOQGeoFactoryProtected::CreateFactory());
    if (!made) return nullptr;
    document->SetGeometricFactory(made.get());
    factory = made.get();
  }
  factory->AddRef();
  return factory;
}

HRESULT VOQCldGenServices::CollectImportInfo(const VOQISpecObject_var& feature, VOQListValVOQUnicodeString& lines,
                                             VOQCldBody* body) {
  if (!feature) return E_FAIL;
  const char* catalog = "VOQCldImportTerrainBuild";
  const auto text = [&](const char* key, const char* fallback) {
    return VOQMsgCatalog::BuildMessage(catalog, VOQString("VOQCldImportBuild.StatWindow.") + key, nullptr, 0,
                                       VOQUnicodeString(fallback));
  };
  const int nbCells = body ? body->GetNbCells(VOQCldCell::TypeCode, 0) : 0;
  if (nbCells == 0) {
    lines.Append(text("NoData", "Nothing was imported."));
    return S_FALSE;
  }
  VOQListPtrVOQCldCell meshes;
  body->GetAllCells(meshes, VOQCldPolygon::TypeCode, 0);
  long long nbTriangles = 0;
  for (VOQCldCell* cell : meshes)
    if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cell)) nbTriangles += polygon->GetNbTriangles(0);
  double x0, x1, y0, y1, z0, z1;
  body->GetBoundingBox().GetLimits(x0, x1, y0, y1, z0, z1);
  lines.Append(text("Cells", "Cells imported: ") + VOQUnicodeString(VOQFormatC("%d", nbCells)));
  lines.Append(text("Points", "Points: ") + VOQUnicodeString(VOQFormatC("%d", body->GetNbPoints(1))));
  lines.Append(text("Triangles", "Triangles: ") + VOQUnicodeString(VOQFormatC("%lld", nbTriangles)));
  lines.Append(text("Box", "Box (mm): ") +
               VOQUnicodeString(VOQFormatC("[%.3f, %.3f] x [%.3f, %.3f] x [%.3f, %.3f]", x0, x1, y0, y1, z0, z1)));
  return S_OK;
}

double VOQCldGenServices::ModelToSessionUnit(double value, const VOQString& magnitude,
                                             const VOQBaseUnknown_var& context) {
  constexpr double kModelLengthInMetres = 0.001;
  if (strcasecmp(magnitude.ConvertToChar(), "LENGTH") != 0) return value;
  const VOQIZvrUnit_var unit =
      VOQExtremeScaleServices::GetCurrentUnit(VOQParmDictionary::FindMagnitude("LENGTH"), context.get());
  return unit ? unit->AntiConvert(value * kModelLengthInMetres) : value;
}
