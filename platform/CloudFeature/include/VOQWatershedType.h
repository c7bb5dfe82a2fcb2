#pragma once
// The kind of a watershed result: carried by the watershed attribute of result cells, by the
// notifications of watershed observables, and naming the colours of a watershed feature.
// A 32-bit signed enumeration; the enumerators are the names the watershed services give
// each value.
#include <cstdint>

enum WatershedType : std::int32_t {
  WatershedType_Undefined = 0,
  WatershedType_Ridge = 1,
  WatershedType_Slope = 2,
  WatershedType_Valley = 3,
  WatershedType_Waterdrop = 4,
  Watershed_Type_Segmentation = 5,
  Watershed_Type_SegmentationBoundary = 6,
  Watershed_Type_Merge = 7,
  Watershed_Type_LongestPath = 8,
  Watershed_Type_XMLExport = 9,
  Watershed_Type_Contribution = 10,
};
