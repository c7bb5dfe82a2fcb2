#pragma once
// A value of the knowledge layer: a number (real, integer or boolean, numbers in SI base
// units for magnitudes) or a text, as knowledge parameters and instances give and take them.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIValue : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIValue)
 public:
  enum Kind { Real = 1, Integer = 2, Boolean = 3, Text = 4 };
  virtual Kind GetKind() const = 0;
  // Numbers as doubles (a boolean as 0 or 1); a text reads 0.
  virtual double AsReal() const = 0;
  // Numbers truncated toward zero; a text reads 0.
  virtual int AsInteger() const = 0;
  // A number other than 0 is true; a text is true when it is "true".
  virtual bool AsBoolean() const = 0;
  // A text as it is; numbers in "%g" under the "C" locale, booleans "true" or "false".
  virtual VOQUnicodeString AsString() const = 0;
};
VOQDeclareHandle(VOQIValue);
