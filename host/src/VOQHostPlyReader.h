#pragma once
// Reads the PLY files that VOQHostPlyWriter writes, and files of the same subset from other
// programs: binary little-endian; one "vertex" element whose properties are exactly x, y, z
// (float or double), then one "face" element with one list property (vertex_indices or
// vertex_index; count type uchar/uint8, index type int/int32/uint/uint32) whose every face
// has three corners. "comment" and "obj_info" lines may appear anywhere in the header.
//
// Errors (VOQHostError, naming the path): a file that cannot be opened, is not PLY, uses a
// format or element outside the subset, has a face that is not a triangle, an index out of
// range, or is shorter or longer than its header announces (checked before the data are
// read, so a damaged count never allocates).
// Cost: O(vertices + triangles).
#include <string>

#include "VOQHostPlyContent.h"

class VOQHostPlyReader {
 public:
  static VOQHostPlyContent Read(const std::string& path);
};
