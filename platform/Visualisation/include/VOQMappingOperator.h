#pragma once
// A texture-coordinate operator: what a graphic material (VOQGraphicMaterial) uses to give
// the vertices of the faces it is drawn on their texture coordinates (u, v, w).
//
// The base class is the planar mapping of the model's plan: u = x, v = y, w = 0, one texture
// unit per model unit. Subclasses override the array overload (the one the representations
// call, VOQRep::UpdateTextureCoordinates, and the offscreen renderer for faces without
// coordinates) or the per-vertex one, which the base's array overload calls for each vertex.
//
// Ownership: a counted object made with the object model's allocator; a new one holds its
// creator's reference, given up with Destroy() (or Release()).
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQ3DFaceGP;
class VOQGraphicPrimitive;

class VOQMappingOperator : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQMappingOperator() = default;

  // Gives up the caller's reference.
  virtual void Destroy() { Release(); }

  // The coordinates of one vertex at `vertex` (x, y, z) with the normal `normal` (may be
  // null): 3 floats into `uvw`.
  virtual void ComputeTextureCoordinates(const float vertex[3], const float* normal, float uvw[3]);
  // The coordinates of every vertex of `face` into `uvw` (replaced: 3 floats per vertex), through
  // the array overload below.
  virtual void ComputeTextureCoordinates(const VOQ3DFaceGP& face, std::vector<float>& uvw);
  // The coordinates of `nbVertices` vertices: `vertices` holds 3 floats per vertex; `normals`
  // (`nbNormals` floats: 3 per vertex, 3 for the whole face, or none), `triangles` (3 float
  // offsets each, `nbTriangles` of them) and `primitive` (the face being mapped, may be null)
  // are given for operators that need them; `uvw` receives 3 floats per vertex.
  virtual void ComputeTextureCoordinates(const float* vertices, int nbVertices, const float* normals, int nbNormals,
                                         const int* triangles, int nbTriangles, float* uvw,
                                         const VOQGraphicPrimitive* primitive);

  // 1 when the operator needs a (u, v) parameterisation of the mesh beside its vertices; the
  // planar operators do not: 0.
  virtual int NeedUVMesh() const { return 0; }
  // Tells that the operator changed, so that the coordinates made with it are out of date:
  // the notifications are counted (GetNbMaterialNotifications); representations recompute
  // their coordinates when the module calls UpdateTextureCoordinates again.
  virtual void SendMaterialNotification() { ++notifications_; }
  int GetNbMaterialNotifications() const { return notifications_; }

 protected:
  ~VOQMappingOperator() override = default;

 private:
  int notifications_ = 0;
};
VOQDeclareHandle(VOQMappingOperator);
