#pragma once
// VOQTinQueue: the priority queue of the greedy TIN kernel, the triangles with a sample above
// tolerance keyed by their worst relative error: the largest error first, then the lower
// triangle number (a total order, so the top does not depend on the order of the updates).
//
// A bucketed queue. The errors above the limit fall, monotonically, in kBuckets buckets of
// the bits of the double (its exponent and kMantissaBits bits of its mantissa, counted from
// the limit's; the largest errors share the top bucket), so that equal errors share a
// bucket and every error of a bucket exceeds those of the buckets below. A bucket is left
// unordered (appends, removal by the last entry moved into the hole) until it is the highest
// non-empty one; then it is made a 4-ary max-heap, which it stays until emptied. The top is
// the root of the highest bucket: the same triangle as that of one heap of all the entries.
// Most updates (the rewritten top falls a few buckets, the star's triangles land below the
// top) cost O(1) in memory otherwise untouched; only those of the top bucket sift, in a heap
// of a few hundred entries that stays in cache. A two-level bitmap of the non-empty buckets
// finds the next top when the top bucket empties.
// Storage: the buckets' entries lie in chunks of kChunk entries taken from one pool (freed
// chunks are reused), so that each triangle's position is one index into the pool.
// Cost: O(1) per update outside the top bucket, O(log k) within it for k entries, O(k) when a
// bucket of k entries becomes the top; 16 bytes per queued triangle, 4 per triangle (its
// position), at most one partly filled chunk (1 KiB) per non-empty bucket.
// Hidden from the library's exports: its members are called directly.
#include <algorithm>
#include <bit>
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
    PoolReserve(triangles / kChunk + kBuckets + 1);
  }
  // Triangles up to `triangles` (excluded) may be queued; the new ones are not.
  void Grow(std::size_t triangles) {
    if (pos_.size() < triangles) pos_.resize(triangles, kNone);
  }

  // Queues triangle t with its worst error when that is above `limit`, takes it out otherwise.
  // The buckets are placed from the limit of the first triangle queued into an empty queue;
  // any other limit only costs resolution.
  void Update(std::int32_t t, double err, double limit) {
    const std::int32_t g = pos_[static_cast<std::size_t>(t)];
    if (err > limit) {
      if (size_ == 0) base_ = static_cast<std::int64_t>(Key(limit) >> kShift);
      const std::uint32_t b = BucketOf(err);
      if (g == kNone) {
        Insert(b, {err, t});
        ++size_;
        return;
      }
      const std::uint32_t old = BucketOf(pool_[g].err);
      if (old == b) {
        Change(b, g, err);
        return;
      }
      // In the new bucket first: when t leaves the top bucket empty, the next top is sought
      // with t already in its place.
      Insert(b, {err, t});
      Erase(old, g);
    } else if (g != kNone) {
      pos_[static_cast<std::size_t>(t)] = kNone;
      Erase(BucketOf(pool_[g].err), g);
      --size_;
    }
  }

  std::size_t Size() const { return size_; }
  // The triangle of entry i of the top bucket's heap (0: the top), kNone past its end.
  std::int32_t TriangleAt(std::size_t i) const {
    const Bucket& k = buckets_[top_];
    return i < k.size ? At(k, static_cast<std::uint32_t>(i)).tri : kNone;
  }
  // The likely next top: the root's largest child in the top bucket, else the root of the
  // next bucket when that is ordered; kNone otherwise.
  std::int32_t Runner() const {
    const Bucket& k = buckets_[top_];
    if (k.size < 2) {
      if (size_ < 2) return kNone;
      const Bucket& n = buckets_[Below(top_)];
      return n.ordered ? At(n, 0).tri : kNone;
    }
    std::uint32_t best = 1;
    for (std::uint32_t c = 2; c <= 4 && c < k.size; ++c)
      if (At(k, best) < At(k, c)) best = c;
    return At(k, best).tri;
  }
  // Asks the processor for the position of t (when t is below the count of Grow), and for
  // its entry when it is queued.
  void PrefetchPosition(std::int32_t t) const {
    if (static_cast<std::size_t>(t) < pos_.size()) __builtin_prefetch(&pos_[static_cast<std::size_t>(t)]);
  }
  void PrefetchEntry(std::int32_t t) const {
    if (const std::int32_t g = pos_[static_cast<std::size_t>(t)]; g != kNone) __builtin_prefetch(&pool_[g]);
  }

 private:
  // Buckets per octave of error: 2^kMantissaBits; kBuckets of them in all (64 words of the
  // bitmap), which covers 2^(kBuckets >> kMantissaBits) times the limit.
  static constexpr int kMantissaBits = 8;
  static constexpr int kShift = 52 - kMantissaBits;
  static constexpr std::uint32_t kBuckets = 4096;
  static constexpr int kChunkBits = 6;
  static constexpr std::uint32_t kChunk = 1u << kChunkBits;

  struct alignas(16) Entry {
    double err;
    std::int32_t tri;
    // Without a branch: the errors compared are as good as random, and the choice of a
    // child among four would be mispredicted about every other time.
    bool operator<(const Entry& o) const { return (err < o.err) | ((err == o.err) & (tri > o.tri)); }
  };
  struct Bucket {
    std::uint32_t size = 0;
    bool ordered = false;             // a heap (the top bucket, or one that was and is not empty)
    std::vector<std::int32_t> chunks;  // the pool's chunks of entries 0, kChunk, 2 kChunk, ...
  };

  // The bits of x as an unsigned integer in the order of the doubles (-0 taken as +0).
  static std::uint64_t Key(double x) {
    const auto u = std::bit_cast<std::uint64_t>(x + 0.0);
    return (u >> 63) != 0 ? ~u : u | (std::uint64_t{1} << 63);
  }
  std::uint32_t BucketOf(double err) const {
    const std::int64_t b = static_cast<std::int64_t>(Key(err) >> kShift) - base_;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(b, 0, kBuckets - 1));
  }

  // Pool index of entry i of bucket k, and the entry; the entry i of a pool index.
  static std::int32_t Global(const Bucket& k, std::uint32_t i) {
    return (k.chunks[i >> kChunkBits] << kChunkBits) | static_cast<std::int32_t>(i & (kChunk - 1));
  }
  Entry& At(const Bucket& k, std::uint32_t i) { return pool_[Global(k, i)]; }
  const Entry& At(const Bucket& k, std::uint32_t i) const { return pool_[Global(k, i)]; }
  std::uint32_t Slot(std::int32_t g) const {
    return (rank_[static_cast<std::size_t>(g >> kChunkBits)] << kChunkBits) | (static_cast<std::uint32_t>(g) & (kChunk - 1));
  }
  void Put(std::int32_t g, const Entry& e) {
    pool_[g] = e;
    pos_[static_cast<std::size_t>(e.tri)] = g;
  }

  void Insert(std::uint32_t b, const Entry& e) {
    Bucket& k = buckets_[b];
    const std::uint32_t i = k.size++;
    if ((i & (kChunk - 1)) == 0) {
      const std::int32_t c = TakeChunk();
      rank_[static_cast<std::size_t>(c)] = i >> kChunkBits;
      k.chunks.push_back(c);
    }
    if (i == 0) {
      words_[b >> 6] |= std::uint64_t{1} << (b & 63);
      summary_ |= std::uint64_t{1} << (b >> 6);
      if (size_ == 0 || b > top_) {
        top_ = b;
        k.ordered = true;
      }
    }
    Put(Global(k, i), e);
    if (k.ordered) Up(k, i);
  }

  // Takes the entry at pool index g out of bucket b (its position is the caller's).
  void Erase(std::uint32_t b, std::int32_t g) {
    Bucket& k = buckets_[b];
    const std::uint32_t last = --k.size;
    const std::int32_t lastAt = Global(k, last);
    if (lastAt != g) {
      if (k.ordered) {
        const std::uint32_t i = Slot(g);
        const Entry gone = pool_[g];
        Put(g, pool_[lastAt]);
        if (gone < pool_[g]) Up(k, i);
        else Down(k, i);
      } else {
        Put(g, pool_[lastAt]);
      }
    }
    if ((last & (kChunk - 1)) == 0) {
      free_.push_back(k.chunks.back());
      k.chunks.pop_back();
    }
    if (last != 0) return;
    k.ordered = false;
    words_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
    if (words_[b >> 6] == 0) summary_ &= ~(std::uint64_t{1} << (b >> 6));
    if (b != top_ || summary_ == 0) return;
    top_ = Below(b);
    Bucket& n = buckets_[top_];
    if (!n.ordered) {
      n.ordered = true;
      for (std::uint32_t i = n.size >= 2 ? (n.size - 2) / 4 + 1 : 0; i-- > 0;) Down(n, i);
    }
  }

  // Error of the entry at pool index g, in bucket b, changed to err.
  void Change(std::uint32_t b, std::int32_t g, double err) {
    Bucket& k = buckets_[b];
    const double old = pool_[g].err;
    pool_[g].err = err;
    if (!k.ordered) return;
    if (old < err) Up(k, Slot(g));
    else Down(k, Slot(g));
  }

  // The highest non-empty bucket below b (some must be).
  std::uint32_t Below(std::uint32_t b) const {
    const std::uint32_t w = b >> 6;
    if (const std::uint64_t m = words_[w] & ((std::uint64_t{1} << (b & 63)) - 1); m != 0)
      return (w << 6) | static_cast<std::uint32_t>(63 - std::countl_zero(m));
    const std::uint64_t s = summary_ & ((std::uint64_t{1} << w) - 1);
    const auto v = static_cast<std::uint32_t>(63 - std::countl_zero(s));
    return (v << 6) | static_cast<std::uint32_t>(63 - std::countl_zero(words_[v]));
  }

  void Up(const Bucket& k, std::uint32_t i) {
    const Entry e = At(k, i);
    while (i > 0) {
      const std::uint32_t parent = (i - 1) / 4;
      const std::int32_t p = Global(k, parent);
      if (!(pool_[p] < e)) break;
      Put(Global(k, i), pool_[p]);
      i = parent;
    }
    Put(Global(k, i), e);
  }

  void Down(const Bucket& k, std::uint32_t i) {
    const Entry e = At(k, i);
    const std::uint32_t n = k.size;
    for (;;) {
      const std::uint32_t first = 4 * i + 1;
      if (first >= n) break;
      std::uint32_t child = first;
      for (std::uint32_t c = first + 1, last = std::min(n, first + 4); c < last; ++c)
        child = At(k, child) < At(k, c) ? c : child;
      if (!(e < At(k, child))) break;
      Put(Global(k, i), At(k, child));
      i = child;
    }
    Put(Global(k, i), e);
  }

  // A chunk of the pool, a freed one first (likely still in cache).
  std::int32_t TakeChunk() {
    if (!free_.empty()) {
      const std::int32_t c = free_.back();
      free_.pop_back();
      return c;
    }
    PoolReserve(chunks_ + 1);
    rank_.emplace_back();
    return static_cast<std::int32_t>(chunks_++);
  }
  // Room for n chunks in the pool; the entries keep their indices.
  void PoolReserve(std::size_t n) {
    if (n <= capacity_) return;
    n = std::max(n, 2 * capacity_);
    std::unique_ptr<Entry[]> pool = VOQHugePages::Allocate<Entry>(n * kChunk);
    std::copy_n(pool_.get(), chunks_ * kChunk, pool.get());
    pool_ = std::move(pool);
    capacity_ = n;
  }

  // Queue position of each triangle, its pool index, kNone when not queued: apart from the
  // triangle records, as the updates write it at random and the array stays in cache.
  std::vector<std::int32_t> pos_;
  std::unique_ptr<Entry[]> pool_;
  std::vector<std::uint32_t> rank_;  // per chunk of the pool: its place in its bucket
  std::vector<std::int32_t> free_;   // chunks given back
  std::size_t chunks_ = 0, capacity_ = 0;
  std::vector<Bucket> buckets_ = std::vector<Bucket>(kBuckets);
  std::uint64_t words_[kBuckets / 64] = {};
  std::uint64_t summary_ = 0;
  std::uint32_t top_ = 0;
  std::int64_t base_ = 0;
  std::size_t size_ = 0;
};
