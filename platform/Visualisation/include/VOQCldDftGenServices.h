#pragma once
// Drafting services of cloud features: what a drawing of a cloud feature takes from the
// feature's geometry.
#include "VOQISpecObject.h"
#include "VOQTypes.h"

class VOQCldDftGenServices {
 public:
  // Geometry kinds whose colour can be asked.
  enum GeometryKind { Points = 4 };

  // The colour (0 to 255 per component) in which the feature's points are shown: that of the
  // first cell of points of its cloud body (body order) with a displayed colour
  // (VOQICldVisUtilitiesUniCell), else the first cell colour of one of them
  // (VOQCldCellAttributes). S_OK and the colour; E_FAIL (outputs untouched) when the feature
  // has no cloud body or none of its cells of points has a colour; E_INVALIDARG for another
  // kind than Points.
  static HRESULT GetColor(const VOQISpecObject_var& feature, int& red, int& green, int& blue, int kind);
};
