#pragma once
// The stepped levels of a Z-level map: major levels every `step`, aligned on `start` (the
// map's LowerDistance), between `lower` and `upper`, and `minorCount` minor levels evenly
// spaced in each gap of the step, below the first major and above the last. All values are
// map altitudes (millimetres).
//
// Majors. The start is aligned first: a start below `lower` moves up by whole steps to the
// first value at or above `lower`; any other start moves down by whole steps while one step
// below it stays strictly above `lower` (so a major exactly on `lower` is made only when the
// start itself is there). The majors run from the aligned start by `step` up to `upper`;
// there are none when the aligned start lies above `upper` (a range narrower than the step).
// The alignment and the count are computed in closed form, so that a start far from the
// range or a step finer than the rounding of the start costs no more than a near one.
//
// Minors, with d = step / (minorCount + 1): below the first major, the values first - j d
// (j >= 1) down to `lower`; in each gap, the minorCount values between its two majors; above
// the last major, last + j d up to `upper`. Without a major in the range only the values
// below the (out of range) aligned start that lie within `lower` .. `upper` are minors, each
// once. A minorCount of 0 or less makes no minor. Both lists ascend.
//
// Compute appends to `majors` and `minors`; E_FAIL, nothing appended, when a value is not
// finite, step <= 0, lower > upper, or the levels would number more than kMaxLevels majors
// or kMaxLevels minors. O(number of levels).
#include "VOQList.h"
#include "VOQTypes.h"

class VOQCldZLevelMapSteppedLevels {
 public:
  static constexpr int kMaxLevels = 100000;

  static HRESULT Compute(double start, double step, double lower, double upper, int minorCount,
                         VOQRawColldouble& majors, VOQRawColldouble& minors);
};
