#pragma once
// VOQUninitialisedAllocator: std::allocator whose value-initialisation (resize(n), vector(n))
// leaves elements of trivial types uninitialised; constructions with arguments are plain.
// For large buffers that threads of a VOQThreadPool write whole before anything reads them:
// zeroing them first would be a serial pass over the memory, and would take every page fault
// on the caller's thread instead of spreading them over the writers. Blocks of 4 MiB or more
// are also given huge pages where the system offers them (VOQAdviseHugePages).
// Reading an element before it is written is undefined, as for any uninitialised value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Asks the system to back the whole 2 MiB pages of [p, p + bytes) with huge pages when it can
// (Linux's transparent huge pages in "madvise" mode): a block filled once then costs a few
// faults instead of one per 4 KiB page. Only for blocks of 4 MiB or more; a refusal is no
// error. (The TIN kernel's VOQHugePages gives the same advice to its own arrays.)
inline void VOQAdviseHugePages(const void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kLeast = std::size_t(1) << 22;
  constexpr std::uintptr_t kHuge = std::uintptr_t(1) << 21;
  if (!p || bytes < kLeast) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

// Maps the pages of [p, p + bytes) now, as a write would, without writing a byte of them
// (Linux's MADV_POPULATE_WRITE: pages not yet mapped are mapped zeroed, mapped ones are left
// as they are), so that threads can take the faults of a block another thread then fills.
// False when the system cannot (older kernels): the faults then come with the first writes.
inline bool VOQPopulatePages(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t kPage = 4096;
  if (!p || bytes == 0) return true;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(p) & ~(kPage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(p) + bytes;
  return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
  (void)p;
  (void)bytes;
  return false;
#endif
}

template <class T>
struct VOQUninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = VOQUninitialisedAllocator<U>;
  };
  VOQUninitialisedAllocator() = default;
  template <class U>
  VOQUninitialisedAllocator(const VOQUninitialisedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    T* p = std::allocator<T>::allocate(n);
    VOQAdviseHugePages(p, n * sizeof(T));
    return p;
  }
  template <class U>
  void construct(U* p) noexcept(noexcept(::new(static_cast<void*>(p)) U)) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
