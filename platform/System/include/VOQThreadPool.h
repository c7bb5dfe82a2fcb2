#pragma once
// VOQThreadPool: the stand-in's one way to run a loop on several threads. An operator that
// cuts a loop into chunks makes one pool for its run, with the thread count it was given, and
// hands it loops: For(chunks, f) runs f(c) once for every chunk c in [0, chunks), on the
// pool's helpers and on the caller's thread, and returns when every chunk has run.
//
// ForRange(pool, n, grain, f) is the loop over a range of n items: f(begin, end) for each
// piece of `grain` items, the pieces as For's chunks. Beside(f) is a task run beside the
// caller's loops, within the same thread count.
//
// Chunks are taken from one shared counter, in any order and on any thread: f must write only
// to its own chunk's results. Results merged in chunk order afterwards are the same whatever
// the number of threads, so an operator built this way is deterministic.
//
// Waiting between loops is the caller's explicit choice:
//   Wait::Sleep  idle helpers pause some tens of microseconds (a loop that closely follows
//                another finds them awake), then sleep on a condition variable: for loops of
//                a millisecond or more (waking a helper costs a few microseconds).
//   Wait::Spin   idle helpers spin, each holding a core between loops (after about 4096
//                idle turns they yield the core at every turn, and after 256 more they sleep
//                like those of a sleeping pool): for many loops of a few microseconds each,
//                a burst of which finds the helpers awake. Make such a pool only for the
//                phase that needs it.
//
// Threads: `threads` counts the caller's (0: the hardware's, see HardwareThreads). The helpers
// start with the first loop of more than one chunk, or with Start. A helper that cannot start
// (the system refuses a thread, or memory runs out) is no error: the pool goes on with those
// that started, down to the caller's thread alone. Tests reach that path through the fault
// point "VOQThreadPool::StartThread" (each hit refuses one helper).
// Errors: the first exception thrown by f is rethrown by For once the loop has stopped; chunks
// not yet started by then are skipped.
// Cost: a loop of one chunk, or on a pool of one thread, is a plain loop on the caller's
// thread; otherwise one compare-and-swap and one atomic increment per chunk, plus the wake-up
// of the helpers that have gone to sleep, when there are.
// One caller at a time; f must not start a loop on the same pool.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class VOQThreadPool {
 public:
  enum class Wait { Sleep, Spin };

  explicit VOQThreadPool(std::size_t threads = 0, Wait wait = Wait::Sleep);
  // Stops and joins the helpers.
  ~VOQThreadPool();
  VOQThreadPool(const VOQThreadPool&) = delete;
  VOQThreadPool& operator=(const VOQThreadPool&) = delete;

  // The hardware's thread count, at least 1.
  static std::size_t HardwareThreads();

  // Threads asked for, the caller's included (at least 1).
  std::size_t Threads() const { return threads_; }
  // Helpers running: 0 before they start, and when none could.
  std::size_t Helpers() const { return helpers_.size(); }
  Wait GetWait() const { return wait_; }
  // Helpers asleep now (gone to sleep after their idle turns), for tests and diagnostics.
  std::size_t Sleepers() const { return sleepers_.load(std::memory_order_relaxed); }

  // Starts the helpers now, when they have not started yet.
  void Start();

  // Runs f(c) for every c in [0, chunks); see above.
  template <class F>
  void For(std::size_t chunks, F&& f) {
    if (chunks > 1 && threads_ > 1) Start();
    if (chunks <= 1 || helpers_.empty()) {
      for (std::size_t c = 0; c < chunks; ++c) f(c);
      return;
    }
    Run(chunks, &Call<std::remove_reference_t<F>>, const_cast<void*>(static_cast<const void*>(&f)));
  }

  // Runs f(begin, end) for the pieces [k grain, min(n, (k + 1) grain)) of [0, n), k = 0, 1,
  // ...: each piece a chunk of For on `pool`, or, without a pool (null), the pieces in order
  // on the caller's thread. The pieces are the same whatever the thread count, so results kept
  // per piece (number begin / grain) and merged in piece order are those of one pass. A grain
  // of 0 counts as 1.
  template <class F>
  static void ForRange(VOQThreadPool* pool, std::size_t n, std::size_t grain, F&& f) {
    grain = grain == 0 ? 1 : grain;
    const std::size_t pieces = n / grain + (n % grain != 0 ? 1 : 0);
    const auto piece = [&](std::size_t k) { f(k * grain, k + 1 < pieces ? (k + 1) * grain : n); };
    if (pool) {
      pool->For(pieces, piece);
      return;
    }
    for (std::size_t k = 0; k < pieces; ++k) piece(k);
  }

  // Runs f() beside the caller: on a thread of its own when the pool counts more than one
  // thread (and the system gives one), else on the caller's thread when the future's result
  // is asked for (get or wait), not at all when it never is. The thread comes on top of the
  // pool's helpers, for work that would otherwise wait between two loops. The future answers
  // f's result or rethrows what f threw; a started thread is joined by its destructor.
  template <class F>
  auto Beside(F&& f) const {
    if (threads_ > 1) {
      try {
        return std::async(std::launch::async, f);
      } catch (const std::system_error&) {
      }
    }
    return std::async(std::launch::deferred, std::forward<F>(f));
  }

 private:
  using Body = void (*)(void* f, std::size_t chunk);
  template <class F>
  static void Call(void* f, std::size_t chunk) {
    (*static_cast<F*>(f))(chunk);
  }

  // The loop's state word: loop number (high 32 bits), chunks of the loop (16 bits) and next
  // chunk to take (low 16 bits), changed by compare-and-swap, so that a helper late for one
  // loop can never take a chunk of the next. Loops of more chunks run in parts.
  static constexpr std::size_t kMaxChunks = 0xFFFF;

  void Run(std::size_t chunks, Body body, void* f);
  void RunPart(std::size_t first, std::size_t count);
  // Takes chunks of the current loop until none is left.
  void Take();
  void Helper();

  const std::size_t threads_;
  const Wait wait_;
  bool started_ = false;
  std::vector<std::thread> helpers_;

  // The current loop: written by the caller before it publishes the loop in state_, read by
  // the takers of its chunks.
  Body body_ = nullptr;
  void* f_ = nullptr;
  std::size_t first_ = 0;

  // Each on a cache line of its own: the helpers read state_ all the time, and no write to
  // a neighbouring field should take that line from them.
  alignas(64) std::atomic<std::uint64_t> state_{0};
  alignas(64) std::atomic<std::uint32_t> done_{0};
  alignas(64) std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  // Spinning helpers asleep on wake_ (or about to be).
  std::atomic<std::uint32_t> sleepers_{0};

  std::mutex mutex_;  // sleep: stop_ and the two conditions; the first error
  std::condition_variable wake_, finished_;
  std::exception_ptr error_;
};
