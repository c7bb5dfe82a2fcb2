#pragma once
// The triangle fans of a face's tessellation (see VOQZEKTessIndexIter).
#include "VOQZEKTessIndexIter.h"

class VOQZEKTessFanIter : public VOQZEKTessIndexIter {
 public:
  using VOQZEKTessIndexIter::VOQZEKTessIndexIter;
  const char* GetMetaClass() const override { return "VOQZEKTessFanIter"; }
};
