#pragma once
// Identity of objects of the object model: whether two interface pointers designate the same
// object (an extension designates the object it extends).
#include "VOQBaseUnknown.h"

// 1 when `a` and `b` designate the same object, 0 otherwise (also when either is null).
inline int VOQComCmp(const VOQBaseUnknown* a, const VOQBaseUnknown* b) {
  return a && b && a->GetImpl() == b->GetImpl() ? 1 : 0;
}
