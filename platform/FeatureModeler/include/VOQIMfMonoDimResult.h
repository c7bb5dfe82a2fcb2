#pragma once
// The interface of the features whose result is one-dimensional (curves, polylines): the
// host's input filters name its identifier to accept such features.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMfMonoDimResult : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMfMonoDimResult)
};
VOQDeclareHandle(VOQIMfMonoDimResult);
inline constexpr IID IID_VOQIMfMonoDimResult = VOQIMfMonoDimResult::ClassId();
