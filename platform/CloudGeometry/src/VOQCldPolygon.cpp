#include "VOQCldPolygon.h"

#include "VOQCldSurveyPntAttr.h"

VOQImplementClass(VOQCldPolygon, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldPolygon")

VOQCldPolygon::VOQCldPolygon(VOQCldBody* body)
    : VOQCldUniCell(MetaObject()->GetName(), body), mesh_(VOQCldPolyMesh::Create()) {}

VOQCldPolygon::~VOQCldPolygon() { mesh_->Release(); }

bool VOQCldPolygon::IsValid() const {
  for (int t = 1; t <= mesh_->GetNbTriangles(); ++t)
    if (mesh_->IsTriangleActive(t)) return true;
  return false;
}

int VOQCldPolygon::AddTriangle(int a, int b, int c, bool active) {
  const int t = mesh_->AddTriangle(a, b, c, active);
  if (t) {
    Touch();
    InvalidateAttributeCaches();
  }
  return t;
}

template <class Real>
HRESULT VOQCldPolygon::Fill(int nbPoints, const Real* xyz, int nbTriangles, const int* vertices) {
  if (nbPoints < 0 || nbTriangles < 0 || (nbPoints > 0 && !xyz) || (nbTriangles > 0 && !vertices))
    return E_INVALIDARG;
  for (long k = 0; k < 3L * nbTriangles; ++k)
    if (vertices[k] < 1 || vertices[k] > nbPoints) return E_INVALIDARG;
  const int first = Points().Size();
  for (int i = 0; i < nbPoints; ++i)
    AddPoint(static_cast<double>(xyz[3 * i]), static_cast<double>(xyz[3 * i + 1]), static_cast<double>(xyz[3 * i + 2]));
  for (int t = 0; t < nbTriangles; ++t)
    AddTriangle(first + vertices[3 * t], first + vertices[3 * t + 1], first + vertices[3 * t + 2]);
  return S_OK;
}

HRESULT VOQCldPolygon::SetPointsAndTriangles(int nbPoints, const float* xyz, int nbTriangles, const int* vertices) {
  return Fill(nbPoints, xyz, nbTriangles, vertices);
}

HRESULT VOQCldPolygon::SetPointsAndTriangles(int nbPoints, const double* xyz, int nbTriangles, const int* vertices) {
  return Fill(nbPoints, xyz, nbTriangles, vertices);
}

int VOQCldPolygon::GetNbTriangles(int option) const {
  if (option != 0) return mesh_->GetNbTriangles();
  int n = 0;
  for (int t = 1; t <= mesh_->GetNbTriangles(); ++t) n += mesh_->IsTriangleActive(t) ? 1 : 0;
  return n;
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

bool VOQCldPolygon::GetMesh(VOQIPolyMesh*& mesh) const {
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
  if (!active) return RemoveVertex(v);
  return VOQCldUniCell::SetPointActive(v, true);
}

HRESULT VOQCldPolygon::Compact() {
  std::vector<int> oldToNew;
  mesh_->Compact(&oldToNew);
  // Survey marks are kept by vertex number: they follow the vertices to their new numbers.
  VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
  if (auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(GetAttribute(&VOQCldSurveyPntAttr::_UAID)))
    marks->Renumber(oldToNew);
  GeometryChanged();
  InvalidateAttributeCaches();
  return S_OK;
}

HRESULT VOQCldPolygon::GetVertexList(int& count, int*& vertices) const {
  const VOQCldPointTable& t = Points();
  count = t.ActiveCount();
  vertices = nullptr;
  if (count == 0) return S_OK;
  vertices = new int[static_cast<std::size_t>(count)];
  int k = 0;
  for (int i = 1; i <= t.Size(); ++i)
    if (t.At(i).active) vertices[k++] = i;
  return S_OK;
}
