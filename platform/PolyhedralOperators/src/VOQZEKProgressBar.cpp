/*
 * Keeps the furthest progress reported and latches an interruption once the callback answers
 * non-zero.
 */
#include "VOQZEKProgressBar.h"

#include <algorithm>

VOQImplementClass(VOQZEKProgressBar, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQZEKProgressBar::~VOQZEKProgressBar() = default;

bool VOQZEKProgressBar::Progress(double fraction) {
  ++calls_;
  // NaN fails the self-comparison and is skipped; with fraction_ at 0.5, 0.3 changes nothing.
  if (fraction == fraction) fraction_ = std::max(fraction_, std::clamp(fraction, 0.0, 1.0));
  if (!interrupted_ && function_ && function_() != 0) interrupted_ = true;
  return interrupted_;
}
