#pragma once
// The triangle strips of a face's tessellation (see VOQZEKTessIndexIter).
#include "VOQZEKTessIndexIter.h"

class VOQZEKTessStripeIter : public VOQZEKTessIndexIter {
 public:
  using VOQZEKTessIndexIter::VOQZEKTessIndexIter;
  const char* GetMetaClass() const override { return "VOQZEKTessStripeIter"; }
};
