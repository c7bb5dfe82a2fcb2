/*
 * Supplies the root defaults for class name and memory sizes, and allocates objects with malloc
 * and free.
 */
#include "VOQZEKVirtual.h"

#include <cstdlib>

#include "VOQFaultPoints.h"

const char* VOQZEKVirtual::GetMetaClass() const { return "VOQZEKVirtual"; }

VOQZEKVirtual::~VOQZEKVirtual() = default;

std::size_t VOQZEKVirtual::GetDynamicMemoryBytes() const { return 0; }

// Counts only this class's own size; members of derived classes are left out unless they override
// it.
std::size_t VOQZEKVirtual::GetStaticMemoryBytes() const { return sizeof(*this); }

// Being noexcept, a null return makes the new expression yield null without running the
// constructor, so callers must test it. A size of 0 asks for one byte because malloc(0) may return
// null.
void* VOQZEKVirtual::operator new(std::size_t size) noexcept {
  if (VOQFaultPoints::Hit("VOQZEKVirtual::operator new")) return nullptr;
  return std::malloc(size ? size : 1);
}

void VOQZEKVirtual::operator delete(void* p) noexcept { std::free(p); }
