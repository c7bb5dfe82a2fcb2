#pragma once
// The passes between pairs of basins while a segmentation or a merge gathers them: an
// open-addressing hash table from (lower id, higher id) to a pass, kept minimal by
// (level, vertex), with the shared triangle-edge length summed. Gathering visits edges in
// mesh order, so that the same few pairs come back again and again: a small direct-mapped
// cache of recent pairs answers most look-ups from the first level of the processor cache.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "VOQLargeBlockAllocator.h"
#include "VOQPolySortedMap.h"
#include "VOQPolyWatershedPass_t.h"

class VOQBasinPairTable {
 public:
  explicit VOQBasinPairTable(std::size_t expected = 1024) {
    std::size_t cap = 64;
    while (cap < 2 * expected) cap *= 2;
    slots_.assign(cap, -1);
  }

  // The pass of basins a and b (a != b), created at an infinite level when new; `swapped`
  // is set when a > b, so that the caller knows which end is `first`.
  VOQPolyWatershedPass_t& At(int a, int b, bool& swapped) {
    swapped = a > b;
    if (swapped) std::swap(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                              static_cast<std::uint32_t>(b);
    const std::size_t hash = Hash(key);
    Recent& recent = recent_[hash & (kRecent - 1)];
    if (recent.key == key) return passes_[recent.index];
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s] >= 0) {
      if (keys_[static_cast<std::size_t>(slots_[s])] == key) {
        recent = {key, static_cast<std::uint32_t>(slots_[s])};
        return passes_[recent.index];
      }
      s = (s + 1) & mask;
    }
    slots_[s] = static_cast<int>(keys_.size());
    recent = {key, static_cast<std::uint32_t>(keys_.size())};
    keys_.push_back(key);
    passes_.emplace_back();
    if (2 * keys_.size() > slots_.size()) Grow();
    return passes_.back();
  }

  // Offers the edge (p in basin a, q in basin b) at `level`, reached at `vertex`.
  void Offer(int a, int p, int b, int q, double level, int vertex) {
    bool swapped;
    VOQPolyWatershedPass_t& pass = At(a, b, swapped);
    Lower(pass, swapped ? q : p, swapped ? p : q, level, vertex);
  }
  // Keeps the edge (first, second) at `level` and `vertex` when it is lower than the pass.
  static void Lower(VOQPolyWatershedPass_t& pass, int first, int second, double level, int vertex) {
    if (level < pass.level || (level == pass.level && vertex < pass.vertex)) {
      pass.level = level;
      pass.vertex = vertex;
      pass.first = first;
      pass.second = second;
    }
  }
  void AddSharedLength(int a, int b, double length) {
    bool swapped;
    At(a, b, swapped).sharedLength += length;
  }

  std::size_t Size() const { return keys_.size(); }
  // Calls f(a, b, pass) for every pair, in no particular order.
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
      f(static_cast<int>(keys_[i] >> 32), static_cast<int>(keys_[i] & 0xFFFFFFFFu), passes_[i]);
  }
  // The pairs as an ordered map (the table is emptied).
  VOQPolySortedMap<std::pair<int, int>, VOQPolyWatershedPass_t> TakeOrdered() {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order(keys_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = {keys_[i], static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end());
    VOQPolySortedMap<std::pair<int, int>, VOQPolyWatershedPass_t> out;
    out.reserve(order.size());
    for (const auto& [key, i] : order)
      out.emplace_hint(out.end(), std::make_pair(static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFFu)),
                       passes_[i]);
    *this = VOQBasinPairTable(1);
    return out;
  }

 private:
  static std::size_t Hash(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
  }
  void Grow() {
    VOQLargeVector<int> slots(slots_.size() * 2, -1);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      std::size_t s = Hash(keys_[i]) & mask;
      while (slots[s] >= 0) s = (s + 1) & mask;
      slots[s] = static_cast<int>(i);
    }
    slots_ = std::move(slots);
  }
  static constexpr std::size_t kRecent = 256;
  struct Recent {
    std::uint64_t key = ~std::uint64_t{0};  // no pair has it: ids are below 2^31
    std::uint32_t index = 0;
  };
  std::array<Recent, kRecent> recent_{};
  VOQLargeVector<int> slots_;
  VOQLargeVector<std::uint64_t> keys_;
  VOQLargeVector<VOQPolyWatershedPass_t> passes_;
};
