#pragma once
// Writes a triangle mesh as a binary little-endian PLY file.
//
// Layout (binary rather than ASCII: a terrain of a million vertices is 24 MB of exact
// doubles instead of some 60 MB of text, and it reads back bit for bit):
//
//   ply
//   format binary_little_endian 1.0
//   comment crs EPSG:32632          the CRS identifier of x and y
//   comment unit millimetre         the length unit of x, y and z
//   comment run 5f3a09c1d2e4b687    further comments given by the caller, "key value"
//   element vertex <n>
//   property double x               x, y, z: 24 bytes per vertex
//   property double y
//   property double z
//   element face <m>
//   property list uchar int vertex_indices     1 + 3 x 4 bytes per triangle (count 3)
//   end_header
//
// The bytes are little-endian whatever the machine. The file is written atomically
// (VOQHostAtomicFile): on any failure the target is left as it was and no temporary file
// remains.
//
// Errors (VOQHostError): a mesh that fails VOQHostMesh::Validate, an empty CRS identifier,
// unit or comment key, a comment key holding a space, a comment containing a line break or a control character, or a file that cannot
// be written; the message names the path.
// Cost: O(vertices + triangles) time, written in blocks of 4 MiB (the vertices straight from
// the mesh on a little-endian machine); O(1) memory beyond the mesh.
#include <string>
#include <utility>
#include <vector>

#include "VOQHostMesh.h"

class VOQHostPlyWriter {
 public:
  using Comments = std::vector<std::pair<std::string, std::string>>;
  static void Write(const std::string& path, const VOQHostMesh& mesh, const std::string& crsIdentifier,
                    const std::string& unit = "millimetre", const Comments& comments = {});
};
