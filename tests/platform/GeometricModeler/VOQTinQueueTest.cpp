#include "VOQTinQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
// Deterministic pseudo-random numbers.
struct Lcg {
  std::uint64_t s;
  std::uint64_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 11;
  }
  double Unit() { return static_cast<double>(Next()) / 9007199254740992.0; }
  std::int32_t Below(std::int32_t n) { return static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(n)); }
};

// The queue beside a plain ordered set of (error, triangle): the top must be the set's
// largest error, the lower triangle first among equals, after every update.
struct Checked {
  VOQTinQueue queue;
  std::vector<double> err;  // queued error per triangle, NaN when not queued
  struct Order {
    bool operator()(const std::pair<double, std::int32_t>& a, const std::pair<double, std::int32_t>& b) const {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    }
  };
  std::set<std::pair<double, std::int32_t>, Order> reference;

  explicit Checked(std::int32_t triangles, bool reserve = true) : err(static_cast<std::size_t>(triangles), NAN) {
    if (reserve) queue.Reserve(static_cast<std::size_t>(triangles));
    queue.Grow(static_cast<std::size_t>(triangles));
  }
  void Update(std::int32_t t, double e, double limit) {
    double& at = err[static_cast<std::size_t>(t)];
    if (!std::isnan(at)) reference.erase({at, t});
    at = e > limit ? e : NAN;
    if (e > limit) reference.insert({e, t});
    queue.Update(t, e, limit);
  }
  std::string Mismatch() const {
    if (queue.Size() != reference.size())
      return "size " + std::to_string(queue.Size()) + " instead of " + std::to_string(reference.size());
    if (reference.empty()) return "";
    const std::int32_t top = reference.begin()->second;
    if (queue.TriangleAt(0) != top)
      return "top " + std::to_string(queue.TriangleAt(0)) + " instead of " + std::to_string(top);
    return "";
  }
};

// Errors of a run of random updates: each draws an error for a random triangle.
struct Case {
  const char* name;
  std::int32_t triangles;
  int steps;
  double limit;
  std::function<double(Lcg&)> error;
};

TEST(VOQTinQueue, TopAgreesWithAnOrderedSetAfterEveryUpdate) {
  constexpr double kLimit = 1.0 - 1e-9;
  const std::vector<Case> cases = {
      // Mostly just above the limit, some below (removals), as late in a run.
      {"near the limit", 3000, 60000, kLimit, [](Lcg& r) { return 0.8 + 0.5 * r.Unit(); }},
      // Few distinct errors: ties decided by the triangle number, in one bucket.
      {"ties", 500, 20000, kLimit, [](Lcg& r) { return 1.0 + 0.25 * r.Below(4) - 0.25 * (r.Below(5) == 0); }},
      // Errors spread over many octaves, up to far above what the buckets tell apart, and
      // infinity: the largest ones share the top bucket and are ordered there.
      {"far above the limit", 2000, 40000, kLimit,
       [](Lcg& r) {
         const int k = r.Below(40);
         return k == 0 ? std::numeric_limits<double>::infinity() : std::ldexp(1.0 + r.Unit(), r.Below(1000)) + 0.5;
       }},
      // Neighbours of the powers of two and of their halves, quarters, ...: the values next to
      // the boundaries of the buckets, on both sides, and the limit itself (not queued).
      {"bucket boundaries", 1500, 40000, kLimit,
       [](Lcg& r) {
         if (r.Below(16) == 0) return kLimit;
         const double edge = std::ldexp(1.0 + std::ldexp(static_cast<double>(r.Below(1024)), -10), r.Below(12));
         const int side = r.Below(3);
         return side == 0 ? edge : std::nextafter(edge, side == 1 ? 0.0 : 1e300);
       }},
      // Few triangles, the queue emptied and filled again: the buckets are placed anew.
      {"emptied and refilled", 6, 20000, kLimit, [](Lcg& r) { return r.Below(3) == 0 ? 2.0 + r.Unit() : 0.5; }},
      // A limit below zero: negative errors are queued, and zeros of either sign, the
      // largest, tie.
      {"limit below zero", 800, 20000, -3.0,
       [](Lcg& r) {
         const int k = r.Below(4);
         return k == 0 ? 0.0 : k == 1 ? -0.0 : -4.0 * r.Unit();
       }},
      // The same just below zero, where the buckets tell the zeros' bits apart.
      {"limit just below zero", 800, 20000, -1e-305,
       [](Lcg& r) {
         const int k = r.Below(4);
         return k == 0 ? 0.0 : k == 1 ? -0.0 : -2e-305 * r.Unit();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Checked q(c.triangles);
    Lcg r{static_cast<std::uint64_t>(c.triangles)};
    for (int step = 0; step < c.steps; ++step) {
      q.Update(r.Below(c.triangles), c.error(r), c.limit);
      const std::string m = q.Mismatch();
      ASSERT_EQ(m, "") << "after update " << step;
    }
  }
}

// The kernel's pattern: the top's error rewritten lower, a few triangles around it queued
// or raised, the queue growing with the triangle count; errors fall over the run.
TEST(VOQTinQueue, KernelLikeRunDrainsInOrder) {
  for (const bool reserve : {true, false}) {
    SCOPED_TRACE(reserve ? "reserved" : "grown only");
    std::int32_t triangles = 1;
    Checked q(1 << 12, reserve);
    Lcg r{7};
    q.Update(0, 1000.0, 1.0);
    while (q.queue.Size() > 0) {
      const std::int32_t top = q.queue.TriangleAt(0);
      const double e = q.err[static_cast<std::size_t>(top)];
      q.Update(top, e * r.Unit(), 1.0);
      for (int k = 0; k < 2 && triangles + 1 < (1 << 12); ++k) q.Update(triangles++, e * (0.2 + 0.85 * r.Unit()), 1.0);
      for (int k = 0; k < 3; ++k) q.Update(r.Below(triangles), e * 1.1 * r.Unit(), 1.0);
      ASSERT_EQ(q.Mismatch(), "") << "with " << triangles << " triangles";
    }
    EXPECT_GT(triangles, 1 << 11);
  }
}

// The hints name queued triangles, and Runner() the next top when the top leaves.
TEST(VOQTinQueue, HintsNameQueuedTriangles) {
  Checked q(400);
  Lcg r{11};
  for (std::int32_t t = 0; t < 400; ++t) q.Update(t, 1.0 + 3.0 * r.Unit(), 1.0);
  while (q.queue.Size() > 1) {
    for (std::size_t i = 0; i < 6; ++i) {
      if (const std::int32_t t = q.queue.TriangleAt(i); t != VOQTinQueue::kNone) {
        ASSERT_FALSE(std::isnan(q.err[static_cast<std::size_t>(t)]));
      }
    }
    const std::int32_t runner = q.queue.Runner();
    q.Update(q.queue.TriangleAt(0), 0.0, 1.0);
    if (runner != VOQTinQueue::kNone) {
      ASSERT_EQ(q.queue.TriangleAt(0), runner);
    }
  }
  EXPECT_EQ(q.queue.Runner(), VOQTinQueue::kNone);
}
}  // namespace
