#include "VOQCldGenServices.h"

#include <strings.h>

#include <array>
#include <cmath>
#include <stdexcept>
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
#include "VOQMeshTopologyCheck.h"
#include "VOQMsgCatalog.h"
#include "VOQParmDictionary.h"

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

// The mesh of one polygon cell as the topology check takes it: every vertex number (removed
// ones included, so that indices stay the cell's numbers less one) and the triangles asked.
// False when a vertex of a checked triangle is not finite.
bool MeshOfCell(const VOQCldPolygon& polygon, int option, VOQTriangleSoup& soup) {
  const int nbVertices = polygon.GetNbPoints(0);
  soup.vertices.resize(static_cast<std::size_t>(nbVertices));
  for (int v = 1; v <= nbVertices; ++v) {
    double xyz[3];
    polygon.GetPoint(v, xyz);
    soup.vertices[static_cast<std::size_t>(v - 1)] = {xyz[0], xyz[1], xyz[2]};
  }
  const int nbTriangles = polygon.GetNbTriangles(1);
  soup.triangles.reserve(static_cast<std::size_t>(option == 0 ? polygon.GetNbTriangles(0) : nbTriangles));
  for (int t = 1; t <= nbTriangles; ++t) {
    if (option == 0 && !polygon.IsTriangleActive(t)) continue;
    int corners[3];
    if (FAILED(polygon.GetTriangle(t, corners))) continue;
    std::array<int, 3> triangle{};
    for (int k = 0; k < 3; ++k) {
      const auto& p = soup.vertices[static_cast<std::size_t>(corners[k] - 1)];
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
      triangle[static_cast<std::size_t>(k)] = corners[k] - 1;
    }
    soup.triangles.push_back(triangle);
  }
  return true;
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
    VOQTriangleSoup soup;
    if (!MeshOfCell(*polygon, option, soup)) return 7;
    if (soup.triangles.empty()) continue;
    checked = true;
    try {
      const VOQMeshTopologyCheck check(soup);
      if (!check.NonManifoldEdges().empty()) return 3;
      if (!check.NonManifoldVertices().empty()) return 4;
      if (!check.InconsistentEdges().empty()) return 6;
      if (check.ComponentCount() > 1) return 5;
    } catch (const std::invalid_argument&) {
      return 7;
    }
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
