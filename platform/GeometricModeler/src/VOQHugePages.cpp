#include "VOQHugePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace {
// The system's synchronous collapse advice (Linux 6.1), which older headers lack.
#if defined(__linux__) && !defined(MADV_COLLAPSE)
constexpr int MADV_COLLAPSE = 25;
#endif

// Gives advice `advice` for the whole 2 MiB pages of [p, p + bytes).
[[maybe_unused]] void AdviseWhole(const void* p, std::size_t bytes, int advice) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const auto begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1), to = (begin + bytes) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}
}  // namespace

void VOQHugePages::Advise(const void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  AdviseWhole(p, bytes, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void VOQHugePages::Collapse(const void* p, std::size_t bytes) {
#if defined(__linux__)
  AdviseWhole(p, bytes, MADV_COLLAPSE);
#else
  (void)p;
  (void)bytes;
#endif
}
