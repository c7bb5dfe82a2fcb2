#pragma once
// The one height oracle of the tests: the height of a triangulated surface above a plan
// position, for tests that check a surface against its samples independently of the code
// that built it. Whatever holds the triangles (a body, a kernel's result) hands them over as
// corners.
#include <cstddef>
#include <functional>

struct VOQMeshCorner {
  double x, y, z;
};

// The z above (x, y) of the first of `count` triangles that holds the position in plan
// (barycentric test with a 1e-9 margin; a triangle flat in plan holds nothing); NaN when none
// does. triangle(k, corners) writes the three corners of triangle k.
double VOQMeshHeight(std::size_t count, const std::function<void(std::size_t k, VOQMeshCorner corners[3])>& triangle,
                     double x, double y);

// The error of a sample of height z against the surface's height there: |z - height|, and
// +infinity when no triangle holds the sample (height NaN), so that a sample the surface
// leaves uncovered is the worst error, never none.
double VOQMeshError(double z, double height);
