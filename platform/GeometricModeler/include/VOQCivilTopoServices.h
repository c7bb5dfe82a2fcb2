#pragma once
// Topological services of the civil-engineering layer on polyhedral bodies.
//
// CreateCloseBody(factory, topData, body, message)
//   A closed body made from `body`: a new body in `factory` with one volume (VOQLump) per
//   closed shell domain of the body, its triangles turned so that their normals point out of
//   the volume (by the sign of the volume it encloses), and a copy of each lump of the body
//   with its shells as they are. Open shells, closed shells enclosing no volume (flat) and
//   wires give none. The new body is reported to `topData`
//   (when given) as "CreateCloseBody"; the caller owns it (removes it from the factory).
//   Null when the body has no closed shell enclosing a volume, is not polyhedral, or an
//   argument is null; `message` then says why (it is left as it was on success).
//   Cost O(V + T).
//
// PointInBody(factory, topData, point, body)
//   Where `point` lies with respect to the volumes of `body` (its closed shell domains and
//   the shells of its lumps):
//     PointInBodyOutside (0)    outside every volume;
//     PointInBodyBoundary (1)   on a shell, within the modeler's resolution (1e-9 of the
//                               body's size, and at least 1e-9 mm);
//     PointInBodyInside (2)     inside a volume;
//     PointInBodyUndetermined (0xFFFF)  the body bounds no volume (no closed shell, not
//                               polyhedral, null), or the point is not finite.
//   A point in the void of a lump is outside. The side test is exact on the triangles (the
//   ray parity of VOQMeshSolidQuery). The factory and topological data are not needed.
//   Cost O(T log T) to index the shells on the first call, kept on the body (VOQBodySolidCache)
//   until its topology changes; then O(log T) per call on well-shaped meshes.
//
// GetMathPointFromBody(body, point)
//   The position of a point body: a body whose only content is one vertex (no triangle, no
//   domain), as VOQCldTopPortage::CreateTopPoint makes it. S_OK with the point; E_FAIL with
//   `point` untouched for a null body, an empty one, a body of several vertices, or one
//   with triangles or domains (a curve, a surface, a volume). O(1).
//
// IsPoint(body)
//   True exactly for a body of one vertex: the point bodies of GetMathPointFromBody. O(1).
// IsCurve(body)
//   True exactly for a body of one wire of at least two vertices: no triangle, the wire its
//   only domain, every vertex of the body on it (a closed wire included). False for null.
//   O(n) for the wire's n vertices.
// GetPointFromBody(body, point)
//   The point of a point body, as GetMathPointFromBody: S_OK, or E_FAIL with `point`
//   untouched for any body that is not one vertex.
#include "VOQMathPoint.h"
#include "VOQString.h"

class VOQBody;
class VOQGeoFactory;
class VOQTopData;

class VOQCivilTopoServices {
 public:
  enum PointInBodyPosition : int {
    PointInBodyOutside = 0,
    PointInBodyBoundary = 1,
    PointInBodyInside = 2,
    PointInBodyUndetermined = 0xFFFF,
  };

  static VOQBody* CreateCloseBody(VOQGeoFactory* factory, VOQTopData* topData, VOQBody* body,
                                  VOQUnicodeString& message);
  static HRESULT GetMathPointFromBody(const VOQBody* body, VOQMathPoint& point);
  static bool IsPoint(const VOQBody* body);
  static bool IsCurve(const VOQBody* body);
  static HRESULT GetPointFromBody(const VOQBody* body, VOQMathPoint& point);
  static int PointInBody(VOQGeoFactory* factory, VOQTopData* topData, const VOQMathPoint& point, VOQBody* body);
};
