#pragma once
// VOQHugePages: large arrays of the TIN kernel in huge pages. Its arrays are read in an
// order that a page table of 4 KiB pages serves badly (a TLB miss every few samples); the
// kernel only gives huge pages to memory not yet touched, hence the advice before any write.
// The same for memory written before the kernel saw it (Collapse).
// A hint: without huge pages (or without madvise) the arrays work the same.
#include <cstddef>
#include <memory>
#include <vector>

class VOQHugePages {
 public:
  // Asks the kernel to back the whole 2 MiB pages of [p, p + bytes) with huge pages.
  static void Advise(const void* p, std::size_t bytes);
  // Asks the kernel to move the whole 2 MiB pages of [p, p + bytes), memory already written
  // (the caller's), into huge pages now; their contents stay as they are. Costs a copy of
  // the pages moved, and nothing when they are already huge or the system cannot.
  static void Collapse(const void* p, std::size_t bytes);

  // Reserves room for n elements in v, in huge pages.
  template <class T>
  static void Reserve(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    Advise(v.data(), v.capacity() * sizeof(T));
  }

  // n elements left uninitialised (pages are only committed when written), in huge pages.
  template <class T>
  static std::unique_ptr<T[]> Allocate(std::size_t n) {
    std::unique_ptr<T[]> p = std::make_unique_for_overwrite<T[]>(n);
    Advise(p.get(), n * sizeof(T));
    return p;
  }
};
