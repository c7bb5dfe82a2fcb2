#include "VOQCldZLevelMapSteppedLevels.h"

#include <algorithm>
#include <cmath>

namespace {

// The closed forms below round once each; this many single steps either way bring their
// result back onto the side of the bound that stepping one at a time would stop at. The
// corrections are bounded so that a step finer than the rounding of the value, which moves
// nothing, cannot make them loop.
constexpr int kRoundingSteps = 2;

// A start below `lower` moved up by whole steps: the first value at or above `lower`.
double Ascend(double start, double step, double lower) {
  double s = start + std::ceil((lower - start) / step) * step;
  for (int i = 0; i < kRoundingSteps && s < lower; ++i) s += step;
  for (int i = 0; i < kRoundingSteps && s - step >= lower; ++i) s -= step;
  return s;
}

// A start at or above `lower` moved down by whole steps while one step below it stays
// strictly above `lower`.
double Descend(double start, double step, double lower) {
  const double steps = std::max(0.0, std::ceil((start - lower) / step) - 1.0);
  double s = start - steps * step;
  for (int i = 0; i < kRoundingSteps && s - step > lower; ++i) s -= step;
  for (int i = 0; i < kRoundingSteps && s <= lower && start > lower; ++i) s += step;
  return s;
}

}  // namespace

HRESULT VOQCldZLevelMapSteppedLevels::Compute(double start, double step, double lower, double upper, int minorCount,
                                              VOQRawColldouble& majors, VOQRawColldouble& minors) {
  if (!std::isfinite(start) || !std::isfinite(step) || !std::isfinite(lower) || !std::isfinite(upper)) return E_FAIL;
  if (!(step > 0.0) || lower > upper) return E_FAIL;

  const double first = start < lower ? Ascend(start, step, lower) : Descend(start, step, lower);
  if (!std::isfinite(first)) return E_FAIL;
  const double majorCount = first <= upper ? std::floor((upper - first) / step) + 1.0 : 0.0;
  if (!(majorCount <= kMaxLevels)) return E_FAIL;
  const int count = static_cast<int>(majorCount);

  VOQRawColldouble newMinors;
  if (minorCount > 0) {
    const double m = minorCount;
    const double d = step / (m + 1.0);
    const double below = std::trunc((first - lower) / d);
    if (count > 0) {
      const double last = first + (count - 1) * step;
      const double above = std::trunc((upper - last) / d);
      if (!(below + (count - 1) * m + above <= kMaxLevels)) return E_FAIL;
      newMinors.Reserve(static_cast<int>(below + (count - 1) * m + above));
      for (int j = static_cast<int>(below); j >= 1; --j) newMinors.Append(first - j * d);
      for (int i = 0; i + 1 < count; ++i)
        for (int j = 1; j <= minorCount; ++j) newMinors.Append(first + i * step + j * d);
      for (int j = 1; j <= static_cast<int>(above); ++j) newMinors.Append(last + j * d);
    } else {
      // No major lies in the range: the values below the aligned start and those above the
      // major one step under it are the same positions, so they are taken once, from below,
      // and only where they fall within the range.
      const double nearest = std::max(1.0, std::ceil((first - upper) / d));
      if (!(below - nearest + 1.0 <= kMaxLevels)) return E_FAIL;
      for (int j = static_cast<int>(below); j >= static_cast<int>(nearest); --j) {
        const double v = first - j * d;
        if (v >= lower && v <= upper) newMinors.Append(v);
      }
    }
  }

  majors.Reserve(majors.Size() + count);
  for (int i = 0; i < count; ++i) majors.Append(first + i * step);
  minors.Append(newMinors);
  return S_OK;
}
