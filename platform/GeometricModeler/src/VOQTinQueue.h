#pragma once
// VOQTinQueue: the priority queue of the greedy TIN kernel, the triangles with a sample above
// tolerance keyed by their worst relative error: the largest error first, then the lower
// triangle number (a total order, so the top does not depend on the order of the updates).
//
// A 4-ary max-heap holding each triangle at most once, updated in place when its error
// changes, so that it stays as small as the triangles above tolerance and mostly in cache;
// half the depth of a binary heap, so half the cache misses of an update, for three more
// comparisons per level within one cache line. Entry 1 (the root's first child) starts a
// cache line, so that the four children of every entry share one line.
// Cost: O(log q) per update for q queued triangles; 16 bytes per queued triangle and 4 per
// triangle (its position).
// Hidden from the library's exports: its members are called directly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "VOQHugePages.h"

class __attribute__((visibility("hidden"))) VOQTinQueue {
 public:
  static constexpr std::int32_t kNone = -1;

  // Room for a queue over `triangles` triangles, in huge pages.
  void Reserve(std::size_t triangles) {
    VOQHugePages::Reserve(pos_, triangles);
    HeapReserve(triangles);
  }
  // Triangles up to `triangles` (excluded) may be queued; the new ones are not.
  void Grow(std::size_t triangles) {
    if (pos_.size() < triangles) pos_.resize(triangles, kNone);
  }

  // Queues triangle t with its worst error when that is above `limit`, takes it out otherwise.
  void Update(std::int32_t t, double err, double limit) {
    std::int32_t at = pos_[static_cast<std::size_t>(t)];
    if (err > limit) {
      if (at == kNone) {
        HeapReserve(size_ + 1);
        at = static_cast<std::int32_t>(size_);
        heap_[size_++] = {err, t};
        pos_[static_cast<std::size_t>(t)] = at;
        Up(at);
      } else {
        const Entry old = heap_[at];
        heap_[at].err = err;
        if (old < heap_[at]) Up(at);
        else Down(at);
      }
    } else if (at != kNone) {
      pos_[static_cast<std::size_t>(t)] = kNone;
      const Entry last = heap_[--size_];
      if (static_cast<std::size_t>(at) < size_) {
        heap_[at] = last;
        pos_[static_cast<std::size_t>(last.tri)] = at;
        Up(at);
        Down(pos_[static_cast<std::size_t>(last.tri)]);
      }
    }
  }

  std::size_t Size() const { return size_; }
  // The triangle of the root's largest child, the likely next top; kNone with fewer than two
  // entries.
  std::int32_t Runner() const {
    if (size_ < 2) return kNone;
    std::size_t best = 1;
    for (std::size_t c = 2; c <= 4 && c < size_; ++c)
      if (heap_[best] < heap_[c]) best = c;
    return heap_[best].tri;
  }
  // The triangle of entry i (0: the top).
  std::int32_t TriangleAt(std::size_t i) const { return heap_[i].tri; }
  // Asks the processor for the position of t (when t is below the count of Grow), and for
  // its entry when it is queued.
  void PrefetchPosition(std::int32_t t) const {
    if (static_cast<std::size_t>(t) < pos_.size()) __builtin_prefetch(&pos_[static_cast<std::size_t>(t)]);
  }
  void PrefetchEntry(std::int32_t t) const {
    if (const std::int32_t at = pos_[static_cast<std::size_t>(t)]; at != kNone) __builtin_prefetch(&heap_[at]);
  }

 private:
  struct alignas(16) Entry {
    double err;
    std::int32_t tri;
    // Without a branch: the errors compared are as good as random, and the choice of a
    // child among four would be mispredicted about every other time.
    bool operator<(const Entry& o) const { return (err < o.err) | ((err == o.err) & (tri > o.tri)); }
  };

  // Room for n entries in the heap.
  void HeapReserve(std::size_t n) {
    if (n <= cap_) return;
    n = std::max(n, 2 * cap_);
    std::unique_ptr<Entry[]> store = VOQHugePages::Allocate<Entry>(n + 4);
    Entry* at = store.get();
    while (reinterpret_cast<std::uintptr_t>(at + 1) % 64 != 0) ++at;
    std::copy_n(heap_, size_, at);
    store_ = std::move(store);
    heap_ = at;
    cap_ = n;
  }

  void Up(std::int32_t at) {
    const Entry e = heap_[at];
    while (at > 0) {
      const std::int32_t parent = (at - 1) / 4;
      if (!(heap_[parent] < e)) break;
      heap_[at] = heap_[parent];
      pos_[static_cast<std::size_t>(heap_[at].tri)] = at;
      at = parent;
    }
    heap_[at] = e;
    pos_[static_cast<std::size_t>(e.tri)] = at;
  }

  void Down(std::int32_t at) {
    const Entry e = heap_[at];
    const auto n = static_cast<std::int32_t>(size_);
    for (;;) {
      const std::int32_t first = 4 * at + 1;
      if (first >= n) break;
      // The grandchildren, four lines in a row, are fetched while this level is decided: the
      // lower levels of a large heap are rarely in cache.
      if (const std::int32_t grand = 4 * first + 1; grand < n)
        for (std::int32_t c = 0; c < 16 && grand + c < n; c += 4) __builtin_prefetch(&heap_[grand + c]);
      std::int32_t child = first;
      for (std::int32_t c = first + 1, last = std::min(n, first + 4); c < last; ++c)
        child = heap_[child] < heap_[c] ? c : child;
      if (!(e < heap_[child])) break;
      heap_[at] = heap_[child];
      pos_[static_cast<std::size_t>(heap_[at].tri)] = at;
      at = child;
    }
    heap_[at] = e;
    pos_[static_cast<std::size_t>(e.tri)] = at;
  }

  // Queue position of each triangle, kNone when not queued: apart from the triangle records,
  // as the heap's moves write it at random and the array stays in cache.
  std::vector<std::int32_t> pos_;
  std::unique_ptr<Entry[]> store_;
  Entry* heap_ = nullptr;
  std::size_t size_ = 0, cap_ = 0;
};
