#pragma once
// Topological services of the cloud modeler on whole meshes.
//
// CopyMesh(mesh, copy)
//   Copies the first triangle mesh that the body `mesh` lists (listing option 0, so a mesh
//   is found wherever the body lists it) into a new cloud body made from `mesh` (so in the
//   same factory), which `copy` receives. The copy keeps the numbering: every vertex (position,
//   active flag, colour and symbol; the identifiers are new ones of the factory) and every
//   triangle (vertices and active flag) under the number it had, and the clonable attributes
//   of the cell (its name and colour). The new polygon is completed and added to the new body,
//   which is completed too. Only that mesh is copied: the other cells of `mesh` are not.
//   Answers the copy's polygon (not counted: the new body owns it), and the input stays
//   untouched.
//   Null with `copy` null: a null body, a body that lists no triangle mesh or has no factory
//   any more, a failed creation (nothing is left in the factory then), or when the fault point
//   "VOQCldTopServices::CopyMesh" is armed.
//   Cost: O(V + T) for V vertices and T triangles.
//
// GetZEKContainer(geometry)
//   The geometric container of a body or cell: the protected side of the factory it was made
//   in (a cell: of its body), not counted. Null for a null geometry or one whose factory is
//   gone or has removed it.
//
// GetRUZContainer(body)
//   The factory container of a cloud body, in which the cloud tools make new bodies and cells
//   "on" it: the same container as GetZEKContainer, null alike.
class VOQCldBody;
class VOQCldPolygon;
class VOQGeoFactoryProtected;
class VOQGeometry;

class VOQCldTopServices {
 public:
  static VOQCldPolygon* CopyMesh(VOQCldBody* mesh, VOQCldBody*& copy);
  static VOQGeoFactoryProtected* GetZEKContainer(const VOQGeometry* geometry);
  static VOQGeoFactoryProtected* GetRUZContainer(const VOQCldBody* body);
};
