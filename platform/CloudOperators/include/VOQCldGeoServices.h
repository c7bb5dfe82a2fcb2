#pragma once
// Geometric services of the cloud modeler on polylines.
//
// ScansOrientation(set)
//   Turns the closed scans of a set of scans counter-clockwise in plan. A scan is closed when
//   it has at least three active points and its first and last active points lie closer than
//   VOQCldTolerance::TolG0 of its factory; a closed scan whose plan area (the shoelace sum over
//   its active points, in order) is negative has its points reversed: positions, active flags,
//   colours and symbols change places, identifiers stay with the numbers. Open scans, and
//   closed ones without area, keep their order. The scans are completed again when turned.
//   S_OK; E_INVALIDARG for a null set. O(points).
#include "VOQCldSetOfScans.h"
#include "VOQTypes.h"

class VOQCldGeoServices {
 public:
  static HRESULT ScansOrientation(VOQCldSetOfScans* set);
};
