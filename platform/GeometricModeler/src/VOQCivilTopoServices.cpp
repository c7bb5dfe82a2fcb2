/*
 * Closes polyhedral bodies into new bodies of lumps, places points against the solid of a body,
 * and recognises bodies that are a single point or a single curve. CreateCloseBody first collects
 * the volumes to make and creates nothing when there are none, so such a refusal leaves only a
 * message. PointInBody works through the query that VOQBodySolidCache keeps on the body. The tests
 * for a point body rest on GetMathPointFromBody.
 */
#include "VOQCivilTopoServices.h"

#include <algorithm>
#include <array>
#include <vector>

#include "VOQBody.h"
#include "VOQBodySolidCache.h"
#include "VOQMeshSolidQuery.h"
#include "VOQTopData.h"
#include "VOQWire.h"

namespace {
// Six times the signed volume the shell encloses: positive when its normals point out.
double SixVolume(const VOQBody* body, const VOQShell* shell) {
  // Each triangle adds the triple product of its corners, six times the signed tetrahedron it
  // spans with the origin. For corners (1,0,0), (0,1,0), (0,0,1) that is 1, a volume of 1/6;
  // swapping two corners gives -1.
  double sum = 0.0;
  for (int t : shell->GetTriangles()) {
    int v[3];
    body->GetTriangle(t, v);
    VOQMathPoint a, b, c;
    body->GetVertex(v[0], a);
    body->GetVertex(v[1], b);
    body->GetVertex(v[2], c);
    const VOQMathVector va(a.GetX(), a.GetY(), a.GetZ()), vb(b.GetX(), b.GetY(), b.GetZ()),
        vc(c.GetX(), c.GetY(), c.GetZ());
    sum += va.Dot(vb.Cross(vc));
  }
  return sum;
}

// One volume to make: the shells of a lump of the body as they are, or a closed shell domain
// turned outward when it encloses its volume inside out.
struct Volume {
  std::vector<const VOQShell*> shells;
  bool flip = false;
};

std::vector<Volume> Volumes(const VOQBody* body) {
  std::vector<Volume> volumes;
  for (int i = 1; i <= body->GetNbDomains(); ++i) {
    VOQDomain* d = body->GetDomain(i);
    if (auto* s = dynamic_cast<VOQShell*>(d); s && s->IsClosed()) {
      const double six = SixVolume(body, s);
      // A shell of zero volume makes no lump; a negative sum asks for its triangles to be
      // reversed.
      if (six != 0.0) volumes.push_back({{s}, six < 0.0});
    }
    if (auto* l = dynamic_cast<VOQLump*>(d)) {
      Volume v;
      // The shells of a lump are taken together and not flipped, so a shell around a void keeps
      // its orientation relative to the outer one.
      for (int k = 1; k <= l->GetNbShells(); ++k) v.shells.push_back(l->GetShell(k));
      volumes.push_back(v);
    }
  }
  return volumes;
}
}  // namespace

VOQBody* VOQCivilTopoServices::CreateCloseBody(VOQGeoFactory* factory, VOQTopData* topData, VOQBody* body,
                                               VOQUnicodeString& message) {
  if (!factory || !body) {
    message = "No body to close: a factory and a body are needed";
    return nullptr;
  }
  if (!body->IsPolyhedral()) {
    message = "The body is not polyhedral: it cannot be closed";
    return nullptr;
  }
  const std::vector<Volume> volumes = Volumes(body);
  if (volumes.empty()) {
    message = "The body has no closed shell enclosing a volume";
    return nullptr;
  }
  VOQBody* closed = VOQBody::Create(factory);
  if (!closed) {
    message = "The closed body could not be made";
    return nullptr;
  }
  // Vertices are copied once each, on first use, so shells sharing vertices keep sharing them.
  std::vector<int> number(static_cast<std::size_t>(body->GetNbVertices()) + 1, 0);
  for (const Volume& volume : volumes) {
    std::vector<VOQShell*> shells;
    for (const VOQShell* s : volume.shells) {
      std::vector<int> triangles;
      for (int t : s->GetTriangles()) {
        int v[3];
        body->GetTriangle(t, v);
        for (int& x : v) {
          // 0 means not copied yet. Since x refers into v, the corners are renumbered in place for
          // the new body.
          int& n = number[static_cast<std::size_t>(x)];
          if (!n) {
            VOQMathPoint p;
            body->GetVertex(x, p);
            n = closed->AddVertex(p);
          }
          x = n;
        }
        // Swapping the last two corners reverses the normal: (1,2,3) becomes (1,3,2).
        triangles.push_back(volume.flip ? closed->AddTriangle(v[0], v[2], v[1])
                                        : closed->AddTriangle(v[0], v[1], v[2]));
      }
      if (VOQShell* shell = closed->AddShell(triangles)) shells.push_back(shell);
    }
    closed->AddLump(shells);
  }
  if (topData) topData->Report("CreateCloseBody", closed);
  return closed;
}

int VOQCivilTopoServices::PointInBody(VOQGeoFactory*, VOQTopData*, const VOQMathPoint& point, VOQBody* body) {
  if (!body || !body->IsPolyhedral() || !point.IsFinite()) return PointInBodyUndetermined;
  VOQBodySolidCache* cache = VOQBodySolidCache::Of(body);
  double tolerance = 0.0;
  // Null also stands for a body without closed shells or with a mesh the query refuses, so the
  // answer is then Undetermined rather than Outside.
  const VOQMeshSolidQuery* query = cache ? cache->GetQuery(tolerance) : nullptr;
  if (!query) return PointInBodyUndetermined;
  switch (query->Classify({point.GetX(), point.GetY(), point.GetZ()}, tolerance)) {
    case VOQMeshSolidQuery::Side::Inside: return PointInBodyInside;
    case VOQMeshSolidQuery::Side::Outside: return PointInBodyOutside;
    case VOQMeshSolidQuery::Side::OnBoundary: return PointInBodyBoundary;
    case VOQMeshSolidQuery::Side::NotASolid: break;
  }
  return PointInBodyUndetermined;
}

HRESULT VOQCivilTopoServices::GetMathPointFromBody(const VOQBody* body, VOQMathPoint& point) {
  // One vertex and nothing else makes a point; a vertex beside a triangle or any domain does not
  // count.
  if (!body || body->GetNbVertices() != 1 || body->GetNbTriangles() != 0 || body->GetNbDomains() != 0) return E_FAIL;
  return body->GetVertex(1, point);
}

bool VOQCivilTopoServices::IsPoint(const VOQBody* body) {
  VOQMathPoint unused;
  return SUCCEEDED(GetMathPointFromBody(body, unused));
}

bool VOQCivilTopoServices::IsCurve(const VOQBody* body) {
  if (!body || body->GetNbTriangles() != 0 || body->GetNbDomains() != 1) return false;
  const auto* wire = dynamic_cast<const VOQWire*>(body->GetDomain(1));
  if (!wire || wire->GetVertices().size() < 2) return false;
  // Vertices are flagged, not counted along the wire, because a closed wire may list one twice: 1,
  // 2, 3, 1 flags three and matches a body of three vertices. A fourth, loose vertex would make
  // the body no curve.
  std::vector<bool> onWire(static_cast<std::size_t>(body->GetNbVertices()) + 1, false);
  for (int v : wire->GetVertices())
    if (v >= 1 && v <= body->GetNbVertices()) onWire[static_cast<std::size_t>(v)] = true;
  return std::count(onWire.begin() + 1, onWire.end(), true) == body->GetNbVertices();
}

HRESULT VOQCivilTopoServices::GetPointFromBody(const VOQBody* body, VOQMathPoint& point) {
  return GetMathPointFromBody(body, point);
}
