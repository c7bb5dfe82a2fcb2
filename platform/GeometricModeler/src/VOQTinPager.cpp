#include "VOQTinPager.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace {
constexpr std::size_t kPage = std::size_t{2} << 20;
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
  // Committed up to the first whole page after the part in use: the advice is given by whole
  // pages, and the pages holding written bytes are mapped already.
  const auto start = reinterpret_cast<std::uintptr_t>(r.base);
  const std::uintptr_t end = (start + used + kPage - 1) / kPage * kPage;
  r.committed = std::min<std::size_t>(bytes, end - start);
  return count_++;
}

void VOQTinPager::Start() {
  if (thread_.joinable() || count_ == 0) return;
  try {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!stop_) {
        lock.unlock();
        const bool go = Commit();
        lock.lock();
        if (!go) return;
        wake_.wait_for(lock, kPeriod, [this] { return stop_; });
      }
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
      const std::size_t n = std::min(kPage, r.bytes - r.committed);
      if (madvise(const_cast<char*>(r.base) + r.committed, n, MADV_POPULATE_WRITE) != 0) return false;
      r.committed += n;
    }
  }
  return true;
}
