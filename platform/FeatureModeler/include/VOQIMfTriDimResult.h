#pragma once
// The interface of the features whose result is three-dimensional (volumes): the host's input
// filters name its identifier to accept such features.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMfTriDimResult : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMfTriDimResult)
};
VOQDeclareHandle(VOQIMfTriDimResult);
inline constexpr IID IID_VOQIMfTriDimResult = VOQIMfTriDimResult::ClassId();
