#pragma once
// One segment of a water path on a TIN (VOQPolyDropPathOnTerrainOperator and the operators
// that extend or follow paths), and the path itself: segments in order, each starting where
// the one before ends. The points of a path are the first segment's A, then every segment's B.
#include <cstdint>
#include <memory>
#include <vector>

#include "VOQMathPoint.h"
#include "VOQPolyMeshElement.h"

struct VOQPolyDropSegment {
  // Start, millimetres.
  VOQMathPoint a;
  // The vertex or edge A lies on; null inside a face.
  std::shared_ptr<const VOQPolyMeshElement> aElement;
  // End, millimetres.
  VOQMathPoint b;
  // The vertex or edge B lies on; null inside a face.
  std::shared_ptr<const VOQPolyMeshElement> bElement;
  // The triangle the segment runs over (mesh number from 1): the face it crosses, or, along
  // an edge, the lower-numbered triangle of that edge; 0 for a spill segment (the straight
  // line from a filled basin's sink to where it spills over).
  std::int64_t triangle = 0;
};

using VOQPolyDropPath = std::vector<VOQPolyDropSegment>;
