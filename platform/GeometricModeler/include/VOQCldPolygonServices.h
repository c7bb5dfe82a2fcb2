#pragma once
// Services between triangle mesh cells of cloud bodies and polyhedral bodies.
//
// GetFirstPolygon(body)
//   The first triangle mesh cell that the body lists (body order), or null (also for a null
//   body). Not counted: it belongs to its body.
//
// ExtractActivePolygon(polygon, extracted)
//   The part of a polygon made of its active triangles. extracted := null first. A polygon
//   whose triangles are all active needs no extraction: S_OK with extracted null. When only
//   some are active: S_OK and a new polygon made in the polygon's body (not listed; the body
//   owns it) with the active triangles in ascending order and the vertices they use in
//   ascending number, with their colours and symbols. No active triangle: E_FAIL. A null
//   polygon or one without body: E_INVALIDARG. E_OUTOFMEMORY when the cell cannot be made.
//   Cost O(V + T).
//
// CreateCldBodyFromBodyPH(factory, body)
//   A new cloud body in `factory` holding the polyhedral body's geometry as cells, listed and
//   completed: one triangle mesh per shell (the shells bounding lumps included, in the order
//   of the domains), one more for triangles in no shell, one scan per wire, one point set for
//   the vertices used by nothing else. Each cell has the vertices it uses, in ascending
//   number of the body, and its triangles active and in the order of the shell. The caller
//   owns the new body (it removes it from the factory when done). Null for a null factory or
//   body, a body that is not polyhedral, or when a body or cell cannot be made.
//   Cost O(V + T) per cell.
//
// Tessellate(body, cloud, sag, step, angle)
//   The triangles of a topological body (a surface or a volume) as one new triangle mesh cell
//   made in the cloud body `cloud` and owned by it, not listed (the caller adds it): every
//   triangle of the body under its own number and in its own turn (triangle t of the body is
//   triangle t of the cell), active, over the vertices that the triangles use in ascending
//   number of the body; completed. The stand-in's bodies are their own tessellation (VOQBody),
//   so the accuracy asked (sag and step in millimetres, 0 for the body's own sag and no step
//   limit; angle in radians, the largest turn between neighbouring triangles) does not change
//   the result. Null for a null body or cloud body, a cloud body without factory, a body
//   without triangle (a curve, a point), a sag, step or angle that is negative or not finite,
//   when the cell cannot be made, or when the fault point "VOQCldPolygonServices::Tessellate"
//   is armed. Cost O(V + T).
//
// CreatePolygonFromPolyMesh(factory, mesh, body)
//   A new triangle mesh cell made in `body` through `factory` (owned by the body, not listed:
//   the caller adds it) holding a copy of `mesh`: every vertex under its own number, with its
//   position (new point identifiers of the factory), and every triangle under its own number
//   with its active flag; completed. The mesh is only read (no reference is kept). Null for a
//   null argument, a mesh whose vertices or triangles cannot be read or whose triangle the
//   cell refuses (a repeated vertex), or when the cell cannot be made (fault point
//   "VOQGeoFactoryProtected::CreateCldPolygon"); nothing is made in the body then.
//   Cost O(V + T).
//
// CreateBasicMesh(polygon)
//   The seed of a mesh enrichment (VOQCldBasicMesh, new, the caller deletes it): every vertex
//   number of the polygon with its coordinates, removed vertices included, and the active
//   triangles. Null for a null polygon, when memory is exhausted or when the fault point
//   "VOQCldPolygonServices::CreateBasicMesh" is armed. Cost O(V + T).
//
// CreateBasicCloud(body)
//   The points to enrich a mesh with (VOQCldBasicCloud, new, the caller deletes it, not
//   prepared): the body's points (VOQCldBody::GetPointIdentifiers: the active points of its
//   cells, in listing order) with their coordinates. Null for a null body, when memory is
//   exhausted or when the fault point "VOQCldPolygonServices::CreateBasicCloud" is armed; a
//   body without points gives an empty cloud. Cost O(n).
#include "VOQBody.h"
#include "VOQCldBasicCloud.h"
#include "VOQCldBasicMesh.h"
#include "VOQGeoFactoryProtected.h"

class VOQCldPolygonServices {
 public:
  static VOQCldPolygon* GetFirstPolygon(const VOQCldBody* body);
  static HRESULT ExtractActivePolygon(VOQCldPolygon* polygon, VOQCldPolygon*& extracted);
  static VOQCldBody* CreateCldBodyFromBodyPH(VOQGeoFactoryProtected* factory, VOQBody* body);
  static VOQCldPolygon* Tessellate(VOQBody* body, VOQCldBody* cloud, double sag, double step, double angle);
  static VOQCldPolygon* CreatePolygonFromPolyMesh(VOQGeoFactoryProtected* factory, const VOQIPolyMesh* mesh,
                                                  VOQCldBody* body);
  static VOQCldBasicMesh* CreateBasicMesh(VOQCldPolygon* polygon);
  static VOQCldBasicCloud* CreateBasicCloud(VOQCldBody* body);
};
