#include "VOQThreadPool.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "VOQFaultPoints.h"

namespace {
// An idle helper pauses some turns, then (spinning pools only) yields its core at every turn
// for some more, then sleeps until the next loop. A sleeping pool's helpers pause for some
// tens of microseconds only: a loop that follows another closely (the steps of one build)
// finds them awake rather than paying their wake-up, while a pause between phases costs the
// machine nothing. A spinning pool's helpers stay awake over a burst of short loops.
constexpr std::uint32_t kSleepPoolSpins = 1024;
constexpr std::uint32_t kSpinPoolSpins = 4096;
constexpr std::uint32_t kSpinPoolYields = 256;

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
  if (sleepers_.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(mutex_); }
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
  const std::uint32_t spins = wait_ == Wait::Spin ? kSpinPoolSpins : kSleepPoolSpins;
  const std::uint32_t yields = wait_ == Wait::Spin ? kSpinPoolYields : 0;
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
    if (idle <= spins) {
      Pause();
    } else if (idle <= spins + yields) {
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
