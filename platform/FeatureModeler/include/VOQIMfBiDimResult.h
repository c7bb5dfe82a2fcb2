#pragma once
// The interface of the features whose result is two-dimensional (surfaces, shells): the host's input
// filters name its identifier to accept such features.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMfBiDimResult : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMfBiDimResult)
};
VOQDeclareHandle(VOQIMfBiDimResult);
inline constexpr IID IID_VOQIMfBiDimResult = VOQIMfBiDimResult::ClassId();
