#pragma once
// The triangles, three point numbers each of a face's tessellation (see VOQZEKTessIndexIter).
#include "VOQZEKTessIndexIter.h"

class VOQZEKTessTrianIter : public VOQZEKTessIndexIter {
 public:
  using VOQZEKTessIndexIter::VOQZEKTessIndexIter;
  const char* GetMetaClass() const override { return "VOQZEKTessTrianIter"; }
};
