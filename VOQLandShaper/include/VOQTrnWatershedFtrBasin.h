#pragma once
// The display record of one basin of a set of basins (VOQTrnWatershedFtrSetOfBasins): the
// basin's record in the set's segmentation data and the cells that show it. A plain record,
// copied by value; it owns nothing.
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQPolyWatershedBasin_t.h"

struct VOQTrnWatershedFtrBasin {
  VOQTrnWatershedFtrBasin(VOQPolyWatershedBasin_t* basinRecord, VOQCldPolygon* basinPolygon)
      : record(basinRecord), polygon(basinPolygon) {}

  // The basin's record in the segmentation data of the set that holds this record.
  VOQPolyWatershedBasin_t* record;
  // The basin's polygon cell in the feature's result body.
  VOQCldPolygon* polygon;
  // Sum of the segment lengths of the basin's longest flow path, millimetres; 0 until
  // computed.
  double longestPathLength = 0.0;
  // The scan of that path in the result body, once computed; null before.
  VOQCldScan* longestPathScan = nullptr;
};
