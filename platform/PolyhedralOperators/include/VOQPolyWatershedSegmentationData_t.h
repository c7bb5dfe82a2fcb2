#pragma once
// A watershed segmentation of a TIN: its basins with their passes, as the segmentation
// operator computes them (unmerged) or the basin merger makes them (merged). A plain value:
// copying copies every record (a deep copy). The basin map is a std::map, so that a pointer
// to a record stays valid while the data lives and its basin map is not changed; the other
// four ordered maps, built once in key order by the operators and only read after, are
// sorted vectors (VOQPolySortedMap), cheap to copy.
//
// Numbering: basin ids 1..K in ascending key of their sinks (z, then the flat distance, then
// the vertex number: VOQTinFlowModel), mesh vertex and triangle numbers from 1.
#include <map>
#include <utility>
#include <vector>

#include "VOQLargeBlockAllocator.h"
#include "VOQPolyWatershedBasin_t.h"
#include "VOQPolyWatershedMerge_t.h"
#include "VOQPolySortedMap.h"
#include "VOQPolyWatershedPass_t.h"

struct VOQPolyWatershedSegmentationData_t {
  // basin id -> record.
  std::map<int, VOQPolyWatershedBasin_t> basins;
  // (lower id, higher id) -> the pass between two basins, for every pair of basins joined by
  // a mesh edge between their vertices or sharing a triangle edge.
  VOQPolySortedMap<std::pair<int, int>, VOQPolyWatershedPass_t> passes;
  // basin id -> its pass to the outside, for every basin that has a boundary vertex.
  VOQPolySortedMap<int, VOQPolyWatershedPass_t> outsidePasses;
  // sink vertex -> basin id.
  VOQPolySortedMap<int, int> sinks;
  // Merged data only: unmerged basin id -> what became of it. Empty in unmerged data.
  VOQPolySortedMap<int, VOQPolyWatershedMerge_t> merges;
  // Index by vertex number (0 unused; size: the mesh's vertex count + 1): the basin whose
  // sink the vertex drains to, 0 for a vertex no active triangle has.
  VOQLargeVector<int> vertexBasins;
  // Index by triangle number (0 unused): the basin of the triangle (where its lowest vertex
  // drains), 0 for an inactive triangle.
  VOQLargeVector<int> triangleBasins;

  void Clear() { *this = VOQPolyWatershedSegmentationData_t(); }
  friend bool operator==(const VOQPolyWatershedSegmentationData_t&, const VOQPolyWatershedSegmentationData_t&) = default;
};
