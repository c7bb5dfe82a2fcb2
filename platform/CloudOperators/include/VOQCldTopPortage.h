#pragma once
// Topological bodies that the cloud modeler makes for its callers.
//
// CreateTopPoint(factory, topData, point)
//   A new point body in `factory`: a polyhedral body holding the one vertex `point`
//   (millimetres) and nothing else, which VOQCivilTopoServices::GetMathPointFromBody reads
//   back. The factory holds it until VOQGeoFactory::Remove; it is reported to `topData`
//   (when given) as "CreateTopPoint". Null for a null factory, a point that is not finite,
//   and when the body cannot be made (memory, the fault point "VOQBody::Create"). O(1).
#include "VOQMathPoint.h"

class VOQBody;
class VOQGeoFactory;
class VOQTopData;

class VOQCldTopPortage {
 public:
  static VOQBody* CreateTopPoint(VOQGeoFactory* factory, VOQTopData* topData, const VOQMathPoint& point);
};
