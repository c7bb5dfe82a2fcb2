#pragma once
// VOQTinPager: commits, on a thread of its own, the memory that the greedy TIN kernel's
// growing arrays (reserved whole, committed as written) are about to use, so that the
// insertion loop does not stop at every new page while the kernel zeroes it (a 2 MiB huge
// page costs tens of microseconds, about ten insertions).
//
// Each region is an array reserved up front, of which the caller publishes the bytes in use
// (Publish, a relaxed store, cheap enough for every insertion); the pager keeps the
// committed part kAhead bytes past it, by VOQPopulatePages (the system's
// MADV_POPULATE_WRITE), which only maps pages not yet mapped (zeroed) and never changes a
// byte already written: the arrays hold
// the same values whatever the pager did, so results do not depend on it or its timing.
// Without the advice (an old kernel) the pager stops and the arrays work as before.
// Cost: one sleeping thread, awake for a few microseconds every millisecond.
// Not thread-safe: one thread adds, starts, publishes and stops.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class VOQTinPager {
 public:
  // Bytes committed past the published use of each region.
  static constexpr std::size_t kAhead = std::size_t{8} << 20;

  VOQTinPager() = default;
  VOQTinPager(const VOQTinPager&) = delete;
  VOQTinPager& operator=(const VOQTinPager&) = delete;
  ~VOQTinPager() { Stop(); }

  static constexpr std::size_t kMaxRegions = 8;

  // Region [base, base + bytes) of an array whose first `used` bytes are in use; answers its
  // number for Publish. Before Start only, at most kMaxRegions.
  std::size_t Add(const void* base, std::size_t bytes, std::size_t used);
  // Starts the thread (nothing when it cannot start: the arrays commit as they are written),
  // which commits what was published before it at least once, even if stopped at once.
  void Start();
  // Region k has its first `used` bytes in use.
  void Publish(std::size_t k, std::size_t used) { regions_[k].used.store(used, std::memory_order_relaxed); }
  // Stops and joins the thread; the regions stay as they are.
  void Stop();

 private:
  struct Region {
    const char* base = nullptr;
    std::size_t bytes = 0;
    std::atomic<std::size_t> used{0};
    std::size_t committed = 0;  // the pager thread's own
  };
  // Commits what the regions need; false when the advice is refused.
  bool Commit();

  std::array<Region, kMaxRegions> regions_;
  std::size_t count_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};
