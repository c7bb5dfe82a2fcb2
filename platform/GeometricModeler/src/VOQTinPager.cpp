#include "VOQTinPager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "VOQUninitialisedAllocator.h"

namespace {
constexpr std::size_t kPage = std::size_t{2} << 20;   // a huge page
constexpr std::size_t kSmallPage = 4096;
// The insertions use some tens of kilobytes of each region per millisecond: a check every
// millisecond keeps the commitment far ahead of them.
constexpr std::chrono::microseconds kPeriod{1000};
}  // namespace

std::size_t VOQTinPager::Add(const void* base, std::size_t bytes, std::size_t used) {
  if (count_ == kMaxRegions || thread_.joinable()) throw std::logic_error("VOQTinPager: region added too late or too many");
  Region& r = regions_[count_];
  r.base = static_cast<const char*>(base);
  r.bytes = bytes;
  r.used.store(used, std::memory_order_relaxed);
  // Committed from the first small page after the part in use (whose pages are mapped as
  // they hold written bytes): the advice takes page-aligned addresses.
  const auto start = reinterpret_cast<std::uintptr_t>(r.base);
  const std::uintptr_t first = (start + used + kSmallPage - 1) / kSmallPage * kSmallPage;
  r.committed = std::min<std::size_t>(bytes, first - start);
  return count_++;
}

void VOQTinPager::Start() {
  if (thread_.joinable() || count_ == 0) return;
  try {
    thread_ = std::thread([this] {
      // Once at least, whenever Stop comes: what was published before Start is committed.
      std::unique_lock<std::mutex> lock(mutex_);
      do {
        lock.unlock();
        const bool go = Commit();
        lock.lock();
        if (!go) return;
        wake_.wait_for(lock, kPeriod, [this] { return stop_; });
      } while (!stop_);
    });
  } catch (const std::system_error&) {
  }
}

void VOQTinPager::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool VOQTinPager::Commit() {
  for (std::size_t k = 0; k < count_; ++k) {
    Region& r = regions_[k];
    const std::size_t want = std::min(r.bytes, r.used.load(std::memory_order_relaxed) + kAhead);
    while (r.committed < want) {
      // Up to the next huge-page boundary (or the region's end): whole huge pages after the
      // first step.
      const auto at = reinterpret_cast<std::uintptr_t>(r.base) + r.committed;
      const std::size_t n = std::min(r.bytes - r.committed, (at / kPage + 1) * kPage - at);
      if (!VOQPopulatePages(reinterpret_cast<void*>(at), n)) return false;
      r.committed += n;
    }
  }
  return true;
}
