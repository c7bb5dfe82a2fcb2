#pragma once
// The interface of the features whose result is zero-dimensional (points): the host's input
// filters name its identifier to accept such features.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMfZeroDimResult : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMfZeroDimResult)
};
VOQDeclareHandle(VOQIMfZeroDimResult);
inline constexpr IID IID_VOQIMfZeroDimResult = VOQIMfZeroDimResult::ClassId();
