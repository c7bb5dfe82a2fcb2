#pragma once
// Counted objects of the polyhedral modeler (meshes, iterators, accessors) held for the
// length of a scope: the reference is released when the holder goes.
#include <memory>

#include "VOQPolyRefCounted.h"

struct VOQTrnPolyRelease {
  void operator()(VOQPolyRefCounted* object) const {
    if (object) object->Release();
  }
};

// Adopts a reference the caller already owns: VOQTrnPolyPtr<VOQIPolyMesh> mesh(raw);
template <class T>
using VOQTrnPolyPtr = std::unique_ptr<T, VOQTrnPolyRelease>;
