#include "VOQThreadPool.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "VOQFaultPoints.h"

namespace {
// An idle spinning helper pauses this many turns (some microseconds), then yields its core
// at every turn for kYieldsBeforeSleep more, then sleeps until the next loop: a burst of
// short loops finds it awake, and a long pause between loops (a progress callback, a phase
// on other threads) costs the machine nothing.
constexpr std::uint32_t kSpinsBeforeYield = 4096;
constexpr std::uint32_t kYieldsBeforeSleep = 256;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
}  // namespace

VOQThreadPool::VOQThreadPool(std::size_t threads, Wait wait)
    : threads_(threads == 0 ? HardwareThreads() : threads), wait_(wait) {}

VOQThreadPool::~VOQThreadPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

std::size_t VOQThreadPool::HardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void VOQThreadPool::Start() {
  if (started_) return;
  started_ = true;
  try {
    helpers_.reserve(threads_ - 1);
    for (std::size_t i = 1; i < threads_; ++i) {
      if (VOQFaultPoints::Hit("VOQThreadPool::StartThread"))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      helpers_.emplace_back([this] { Helper(); });
    }
  } catch (const std::system_error&) {
    // Fewer helpers than asked for: the loops run on those that started.
  } catch (const std::bad_alloc&) {
  }
}

void VOQThreadPool::Run(std::size_t chunks, Body body, void* f) {
  body_ = body;
  f_ = f;
  failed_.store(false, std::memory_order_relaxed);
  for (std::size_t first = 0; first < chunks && !failed_.load(std::memory_order_relaxed); first += kMaxChunks)
    RunPart(first, std::min(kMaxChunks, chunks - first));
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error = std::exchange(error_, nullptr);
  }
  if (error) std::rethrow_exception(error);
}

void VOQThreadPool::RunPart(std::size_t first, std::size_t count) {
  first_ = first;
  done_.store(0, std::memory_order_relaxed);
  const std::uint64_t loop = (state_.load(std::memory_order_relaxed) >> 32) + 1;
  // Sequentially consistent with the helpers' count of sleepers: either the caller sees a
  // helper that is going to sleep, or that helper sees the new loop before it sleeps.
  state_.store(loop << 32 | std::uint64_t{count} << 16, std::memory_order_seq_cst);
  if (wait_ == Wait::Spin && sleepers_.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_all();
  }
  if (wait_ == Wait::Sleep) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++loops_;
    }
    wake_.notify_all();
  }
  Take();
  if (wait_ == Wait::Spin) {
    while (done_.load(std::memory_order_acquire) < count) Pause();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) >= count; });
}

void VOQThreadPool::Take() {
  std::uint64_t v = state_.load(std::memory_order_acquire);
  for (;;) {
    const std::uint64_t next = v & 0xFFFF, count = (v >> 16) & 0xFFFF;
    if (next >= count) return;
    if (!state_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    // The chunk is ours: the loop it belongs to cannot end before it is counted done, so its
    // body, function and first chunk stay as they were published.
    if (!failed_.load(std::memory_order_relaxed)) {
      try {
        body_(f_, first_ + next);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count && wait_ == Wait::Sleep) {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.notify_one();
    }
    v = state_.load(std::memory_order_acquire);
  }
}

void VOQThreadPool::Helper() {
  if (wait_ == Wait::Sleep) {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_.load(std::memory_order_relaxed) || loops_ != seen; });
        if (stop_.load(std::memory_order_relaxed)) return;
        seen = loops_;
      }
      Take();
    }
  }
  std::uint64_t seen = 0;
  for (std::uint32_t idle = 0;;) {
    const std::uint64_t loop = state_.load(std::memory_order_acquire) >> 32;
    if (loop != seen) {
      seen = loop;
      Take();
      idle = 0;
      continue;
    }
    if (stop_.load(std::memory_order_relaxed)) return;
    ++idle;
    if (idle <= kSpinsBeforeYield) {
      Pause();
    } else if (idle <= kSpinsBeforeYield + kYieldsBeforeSleep) {
      std::this_thread::yield();
    } else {
      sleepers_.fetch_add(1, std::memory_order_seq_cst);
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] {
          return stop_.load(std::memory_order_relaxed) || (state_.load(std::memory_order_seq_cst) >> 32) != seen;
        });
      }
      sleepers_.fetch_sub(1, std::memory_order_relaxed);
      idle = 0;
    }
  }
}
