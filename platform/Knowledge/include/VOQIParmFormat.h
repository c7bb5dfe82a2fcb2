#pragma once
// The display format of a knowledge parameter: how its value reads as text. A parameter
// given a format (VOQIZvrParm::SetDisplayFormat) shows its value through it (Show) instead
// of in the current unit of its magnitude.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIZvrParm;

class VOQIParmFormat : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIParmFormat)
 public:
  // The value of the length parameter `parameter` as text; what a null parameter or one of
  // another kind gives is the format's.
  virtual VOQUnicodeString FormatLength(VOQIZvrParm* parameter) = 0;
};
VOQDeclareHandle(VOQIParmFormat);

// Forwarder of ties implementing VOQIParmFormat for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIParmFormat : public VOQTieData<VOQIParmFormat> {
 public:
  VOQUnicodeString FormatLength(VOQIZvrParm* parameter) override {
    return static_cast<Impl*>(this->tieImpl_)->FormatLength(parameter);
  }
};
