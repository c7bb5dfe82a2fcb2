#pragma once
// The lowest crossing between two basins, or from a basin to the outside (the mesh's
// boundary), of a watershed segmentation.
#include <limits>

struct VOQPolyWatershedPass_t {
  // The pass level, millimetres: between two basins, the lowest over the mesh edges that
  // join a vertex of one to a vertex of the other (vertex basins, not triangle basins) of
  // the higher z of the edge's two ends; to the outside, the lowest z of the basin's boundary
  // vertices. +infinity for two basins whose triangles share an edge but whose vertices no
  // edge joins: no water crosses there.
  double level = std::numeric_limits<double>::infinity();
  // The vertex at the level: the higher end of the pass edge (the lower number when both ends
  // are at the level), or the boundary vertex; among equal levels the lowest-numbered such
  // vertex. 0 when the level is infinite.
  int vertex = 0;
  // The pass edge's ends: `first` in the first basin of the pair (the lower id), `second` in
  // the other. To the outside: first = vertex, second = 0.
  int first = 0;
  int second = 0;
  // Between two basins: the 3-D length of the triangle edges that a triangle of each shares,
  // millimetres (0 to the outside).
  double sharedLength = 0.0;

  friend bool operator==(const VOQPolyWatershedPass_t&, const VOQPolyWatershedPass_t&) = default;
};
