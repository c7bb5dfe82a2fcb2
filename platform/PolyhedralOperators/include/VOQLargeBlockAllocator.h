#pragma once
// VOQLargeBlockAllocator: the allocator of the large arrays of the watershed operators (one
// value per vertex or per triangle of a big TIN). A block of 2 MiB or more is aligned on 2 MiB
// and offered to the kernel's transparent huge pages (madvise MADV_HUGEPAGE), which fills it
// in 2 MiB pages rather than 4 KiB ones: touching a fresh block then costs a fraction of the
// page faults. Smaller blocks come from operator new. The contents and the results are the
// same either way; on a system without transparent huge pages the advice is ignored.
// Allocation failure throws std::bad_alloc, as std::allocator does.
#include <cstddef>
#include <new>
#include <vector>

namespace VOQLargeBlock {
void* Allocate(std::size_t bytes);
void Deallocate(void* p, std::size_t bytes) noexcept;
}  // namespace VOQLargeBlock

template <class T>
class VOQLargeBlockAllocator {
 public:
  using value_type = T;
  VOQLargeBlockAllocator() noexcept = default;
  template <class U>
  VOQLargeBlockAllocator(const VOQLargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(VOQLargeBlock::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { VOQLargeBlock::Deallocate(p, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const VOQLargeBlockAllocator&, const VOQLargeBlockAllocator<U>&) noexcept {
    return true;
  }
};

// A vector of one value per vertex or triangle.
template <class T>
using VOQLargeVector = std::vector<T, VOQLargeBlockAllocator<T>>;
