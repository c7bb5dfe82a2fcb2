#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "VOQUninitialisedAllocator.h"

// Reserves room for n elements of v; when they take a megabyte or more, room for as many as fill
// 4 MiB at least, on huge pages where the system has them (VOQAdviseHugePages), advised before
// they are written. Meant for arrays read at random all over while a mesh is edited (location
// cells, vertex incidences, heights): they then cost a few TLB entries instead of one per 4 KiB
// page, for at most 3 MiB more than they need. A vector with room enough is left as it is.
template <class T>
void VOQReserveOnHugePages(std::vector<T>& v, std::size_t n) {
  constexpr std::size_t kLeast = std::size_t{1} << 20, kHuge = std::size_t{4} << 20;
  if (n * sizeof(T) >= kLeast) n = std::max(n, kHuge / sizeof(T) + 1);
  if (v.capacity() >= n) return;
  v.reserve(n);
  VOQAdviseHugePages(v.data(), v.capacity() * sizeof(T));
}
