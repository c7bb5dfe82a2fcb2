#pragma once
// Writes a textured triangle mesh as a Wavefront OBJ with its MTL, for 3D tools (MeshLab,
// Blender) and GIS viewers that open them.
//
// The OBJ (text):
//   # comments: what it is, the CRS, the origin, then the caller's "key value" comments
//   mtllib draped.mtl
//   v x y z        per vertex, metres: x and y in the CRS less the origin, z the altitude;
//                  to the millimetre
//   vt u v         per vertex, in the vertex's order, 7 decimals
//   usemtl draped
//   f a/a b/b c/c  per triangle, 1-based, counter-clockwise seen from above as the mesh's
// The origin is given in whole metres (Origin(): the mesh's south-west corner rounded down),
// so that the coordinates stay small enough for the single precision of 3D viewers.
// The MTL: material "draped", Kd 1 1 1, map_Kd -clamp on <texture>.
// Both files are written atomically (VOQHostAtomicFile); numbers are locale-free.
//
// Errors (VOQHostError): a mesh that fails VOQHostMesh::Validate, texture coordinates that
// are not one pair per vertex or not finite, a comment with a line break, a file that cannot
// be written.
// Cost: O(vertices + triangles) time and text in memory.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "VOQHostMesh.h"

class VOQHostObjWriter {
 public:
  using Comments = std::vector<std::pair<std::string, std::string>>;
  static constexpr const char* kMaterial = "draped";

  // The mesh's south-west corner in whole CRS metres, rounded down (mesh in millimetres).
  static std::array<double, 2> Origin(const VOQHostMesh& mesh);
  static void Write(const std::string& path, const VOQHostMesh& mesh, const std::vector<std::array<double, 2>>& uv,
                    const std::array<double, 2>& origin, const std::string& crs, const std::string& mtlName,
                    const Comments& comments = {});
  static void WriteMtl(const std::string& path, const std::string& textureName, const Comments& comments = {});
};
