#pragma once
// Basic services of the cloud modeler on point sets in plan.
//
// GetMinBox(nbPoints, coords, indices, dimension, extents, direction, centre)
//   The rectangle of least area that holds the points in plan (their x and y; other
//   coordinates are ignored), found on their convex hull by rotating calipers.
//   Input: `coords` holds points of `dimension` floats each (at least 2: x and y first);
//   `indices` null takes the points 1 to nbPoints in order, otherwise it lists nbPoints
//   point numbers (from 1) of `coords`, which the caller makes sure it holds.
//   Results: extents[0] the length and extents[1] the width of the rectangle (length >=
//   width), `direction` the unit vector along its length, turned so that its x is positive
//   (or x 0 and y positive), and `centre` its centre. Points on one line give width 0 and
//   the length of their span; equal points give 0, 0, direction (1, 0) and the point. The
//   rectangle has a side on an edge of the hull (counter-clockwise from its lowest, then
//   leftmost point): the first edge of least area. Millimetres when the points are.
//   S_OK; E_INVALIDARG, results untouched, for nbPoints < 1, a null array, dimension < 2, a
//   point number below 1 or a coordinate that is not finite.
//   Cost: O(n log n) for the hull of n points, O(h) for the calipers on its h corners.
#include "VOQTypes.h"

class VOQCldBscServices {
 public:
  static HRESULT GetMinBox(int nbPoints, const float* coords, const int* indices, int dimension, double extents[2],
                           double direction[2], double centre[2]);
};
