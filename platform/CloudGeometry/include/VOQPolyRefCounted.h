#pragma once
// The base of the polyhedral modeler's counted objects (meshes, iterators, accessors): plain
// reference counting, no interface queries. A new object has one reference, its creator's;
// the last Release deletes it.
#include <atomic>

#include "VOQTypes.h"

class VOQPolyRefCounted {
 public:
  VOQPolyRefCounted() = default;
  VOQPolyRefCounted(const VOQPolyRefCounted&) = delete;
  VOQPolyRefCounted& operator=(const VOQPolyRefCounted&) = delete;

  ULONG AddRef() { return ++count_; }
  ULONG Release() {
    const ULONG n = --count_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  virtual ~VOQPolyRefCounted() = default;

 private:
  std::atomic<ULONG> count_{1};
};
