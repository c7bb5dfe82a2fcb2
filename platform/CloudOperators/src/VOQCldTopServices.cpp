/*
 * Copies the first polygon cell of a mesh into a new body, and looks up the protected factory
 * interface behind a geometry. CopyMesh rebuilds the polygon in a fixed order, vertices,
 * triangles, removals, then attributes, because triangles refer to vertices by index.
 */
#include "VOQCldTopServices.h"

#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

VOQCldPolygon* VOQCldTopServices::CopyMesh(VOQCldBody* mesh, VOQCldBody*& copy) {
  // Cleared first and set only at the end, so `copy` stays null on each failure.
  copy = nullptr;
  if (!mesh || VOQFaultPoints::Hit("VOQCldTopServices::CopyMesh")) return nullptr;
  VOQListPtrVOQCldCell cells;
  mesh->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  if (cells.Size() == 0) return nullptr;
  auto* source = static_cast<VOQCldPolygon*>(cells[1]);
  VOQGeoFactoryProtected* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(mesh->GetFactory());
  if (!factory) return nullptr;

  VOQCldBody* body = factory->CreateCldBody(mesh);
  if (!body) return nullptr;
  VOQCldPolygon* polygon = factory->CreateCldPolygon(body);
  if (!polygon) {
    // The new body already exists in the factory, so it is taken out before failing.
    body->GetFactory()->Remove(body);
    return nullptr;
  }

  // Removed vertices are added too, which keeps the numbering: with vertex 3 of 5 removed, corner
  // 4 is still vertex 4 in the copy.
  const int nbVertices = source->GetNbPoints(0);
  for (int v = 1; v <= nbVertices; ++v) {
    VOQMathPoint p;
    source->GetPoint(v, p);
    polygon->AddVertex(p);
    unsigned char r, g, b, a;
    if (source->GetPointColor(v, r, g, b, a) == S_OK) polygon->SetPointColor(v, r, g, b, a);
    int symbol = 0;
    if (SUCCEEDED(source->GetPointSymbol(v, symbol)) && symbol != 0) polygon->SetPointSymbol(v, symbol);
  }
  const int nbTriangles = source->GetNbTriangles(1);
  for (int t = 1; t <= nbTriangles; ++t) {
    int corners[3];
    source->GetTriangle(t, corners);
    polygon->AddTriangle(corners[0], corners[1], corners[2], source->IsTriangleActive(t));
  }
  // Removed vertices are used by no triangle, so they can be removed again in the copy.
  for (int v = 1; v <= nbVertices; ++v)
    if (!source->IsPointActive(v)) polygon->RemoveVertex(v);
  source->ReportClonableAttributesTo(polygon);

  polygon->Complete();
  body->AddCell(polygon);
  body->Complete();
  copy = body;
  return polygon;
}

VOQGeoFactoryProtected* VOQCldTopServices::GetZEKContainer(const VOQGeometry* geometry) {
  return geometry ? VOQGeoFactoryProtected::GetFactoryProtectedInterface(geometry->GetFactory()) : nullptr;
}

VOQGeoFactoryProtected* VOQCldTopServices::GetRUZContainer(const VOQCldBody* body) { return GetZEKContainer(body); }
