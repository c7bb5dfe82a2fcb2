#pragma once
// The polygons of a face's tessellation (see VOQZEKTessIndexIter).
#include "VOQZEKTessIndexIter.h"

class VOQZEKTessPolyIter : public VOQZEKTessIndexIter {
 public:
  using VOQZEKTessIndexIter::VOQZEKTessIndexIter;
  const char* GetMetaClass() const override { return "VOQZEKTessPolyIter"; }
};
