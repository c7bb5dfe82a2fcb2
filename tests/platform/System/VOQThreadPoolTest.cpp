// The one thread pool of the stand-in: every chunk of a loop runs once whatever the threads
// and the way they wait, errors come back to the caller, and a helper that cannot start
// leaves the loop to the others; the loop over a range cuts it into the same pieces, and gives
// what one pass gives, whatever the threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQThreadPool.h"

namespace {
using Wait = VOQThreadPool::Wait;

class ThreadPool : public ::testing::TestWithParam<Wait> {
 protected:
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
};

// Runs a loop of `chunks` and answers how many times each chunk ran.
std::vector<int> RunCounts(VOQThreadPool& pool, std::size_t chunks) {
  std::vector<std::atomic<int>> runs(chunks);
  pool.For(chunks, [&](std::size_t c) { runs[c].fetch_add(1, std::memory_order_relaxed); });
  std::vector<int> counts;
  for (const std::atomic<int>& r : runs) counts.push_back(r.load());
  return counts;
}

// Runs a loop of 16 chunks in which each chunk waits (10 s at most) until two threads have
// taken chunks, which only helpers can bring about; answers how many threads took chunks.
std::size_t ThreadsTakingChunks(VOQThreadPool& pool) {
  std::mutex mutex;
  std::set<std::thread::id> seen;
  std::atomic<std::size_t> distinct{0};
  pool.For(16, [&](std::size_t) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      seen.insert(std::this_thread::get_id());
      distinct = seen.size();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (distinct.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  });
  return distinct.load();
}

TEST_P(ThreadPool, EveryChunkRunsOnceWhateverTheThreads) {
  // 70000 chunks: more than one part of the state word.
  for (std::size_t threads : {1, 2, 4, 7}) {
    VOQThreadPool pool(threads, GetParam());
    for (std::size_t chunks : {0, 1, 3, 1000, 70000}) {
      const std::vector<int> counts = RunCounts(pool, chunks);
      EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), static_cast<std::ptrdiff_t>(chunks))
          << chunks << " chunks on " << threads << " threads";
    }
  }
}

TEST_P(ThreadPool, ManyShortLoopsInARowKeepTheirOwnChunks) {
  VOQThreadPool pool(4, GetParam());
  std::vector<int> out(8);
  for (int loop = 1; loop <= 2000; ++loop) {
    pool.For(out.size(), [&](std::size_t c) { out[c] = loop * 10 + static_cast<int>(c); });
    for (std::size_t c = 0; c < out.size(); ++c) ASSERT_EQ(out[c], loop * 10 + static_cast<int>(c)) << "loop " << loop;
  }
}

TEST_P(ThreadPool, TheHelpersTakeChunksEvenOnAMachineOfFewCores) {
  // Four threads asked for explicitly.
  VOQThreadPool pool(4, GetParam());
  const std::size_t threads = ThreadsTakingChunks(pool);
  EXPECT_EQ(pool.Helpers(), 3u);
  EXPECT_GE(threads, 2u) << "no helper took a chunk";
}

TEST_P(ThreadPool, IdleHelpersSleepAndWakeForTheNextLoop) {
  VOQThreadPool pool(4, GetParam());
  RunCounts(pool, 100);
  ASSERT_EQ(pool.Helpers(), 3u);
  // Without loops the helpers go to sleep (10 s at most here, a few milliseconds in fact).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pool.Sleepers() < pool.Helpers() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(pool.Sleepers(), 3u) << "idle helpers still spinning";
  // The next loop wakes them.
  EXPECT_GE(ThreadsTakingChunks(pool), 2u) << "no sleeping helper woke for the loop";
  // Loops right after one another, and the pool's end, with helpers asleep or not.
  for (int round = 0; round < 50; ++round) {
    const std::vector<int> counts = RunCounts(pool, 64);
    ASSERT_EQ(std::count(counts.begin(), counts.end(), 1), 64) << "round " << round;
    if (round % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_P(ThreadPool, TheFirstErrorComesBackAndThePoolGoesOn) {
  VOQThreadPool pool(4, GetParam());
  std::atomic<int> ran{0};
  EXPECT_THROW(pool.For(64,
                        [&](std::size_t c) {
                          ++ran;
                          if (c == 5) throw std::runtime_error("chunk 5");
                        }),
               std::runtime_error);
  EXPECT_GE(ran.load(), 1);
  const std::vector<int> counts = RunCounts(pool, 100);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 100) << "a loop after a failed one";
}

TEST_P(ThreadPool, AHelperThatCannotStartLeavesTheLoopToTheOthers) {
  struct Case {
    const char* why;
    int fromCall;
    std::size_t helpers;
  } cases[] = {
      {"the second helper is refused", 2, 1},
      {"every helper is refused", 1, 0},
  };
  for (const Case& c : cases) {
    VOQFaultGuard refuse("VOQThreadPool::StartThread", -1, c.fromCall);
    VOQThreadPool pool(4, GetParam());
    const std::vector<int> counts = RunCounts(pool, 500);
    EXPECT_EQ(pool.Helpers(), c.helpers) << c.why;
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 500) << c.why;
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, ThreadPool, ::testing::Values(Wait::Sleep, Wait::Spin),
                         [](const ::testing::TestParamInfo<Wait>& i) {
                           return i.param == Wait::Sleep ? std::string("Sleep") : std::string("Spin");
                         });

TEST(ThreadPoolThreads, ZeroAsksForTheHardwaresThreads) {
  EXPECT_EQ(VOQThreadPool(0).Threads(), VOQThreadPool::HardwareThreads());
  EXPECT_GE(VOQThreadPool::HardwareThreads(), 1u);
  VOQThreadPool one(1);
  RunCounts(one, 10);
  EXPECT_EQ(one.Helpers(), 0u) << "a pool of one thread starts no helper";
}

// A range loop: every item in exactly one piece, the pieces [k grain, min(n, (k + 1) grain)),
// and a result merged in piece order (per-piece sums of terms that round differently in any
// other order) equal, to the bit, to that of the pieces in order on the caller's thread.
TEST(ThreadPoolRange, GivesThePiecesOfOnePassWhateverTheThreads) {
  struct Run {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // by piece number
    std::vector<int> covered;                                 // per item
    double merged = 0;
  };
  const auto loop = [](VOQThreadPool* pool, std::size_t n, std::size_t grain) {
    const std::size_t step = std::max<std::size_t>(grain, 1);
    Run run{std::vector<std::pair<std::size_t, std::size_t>>((n + step - 1) / step), std::vector<int>(n, 0), 0};
    std::vector<double> sums(run.pieces.size(), 0);
    std::atomic<bool> misplaced{false};
    VOQThreadPool::ForRange(pool, n, grain, [&](std::size_t begin, std::size_t end) {
      const std::size_t k = begin / step;
      if (k >= run.pieces.size()) {
        misplaced = true;
        return;
      }
      run.pieces[k] = {begin, end};
      for (std::size_t i = begin; i < end && i < n; ++i) {
        std::atomic_ref<int>(run.covered[i]).fetch_add(1, std::memory_order_relaxed);
        sums[k] += 1.0 / static_cast<double>(i + 1) * ((i % 3 == 0) ? 1e8 : 1.0);
      }
    });
    EXPECT_FALSE(misplaced.load());
    for (double s : sums) run.merged += s;
    return run;
  };
  for (std::size_t grain : {0, 1, 7, 4096}) {
    const std::size_t g = std::max<std::size_t>(grain, 1);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, g - 1, g, g + 1, 3 * g, 3 * g + 1, 200 * g + 5}) {
      const Run serial = loop(nullptr, n, grain);
      std::vector<std::pair<std::size_t, std::size_t>> expected;
      for (std::size_t b = 0; b < n; b += g) expected.push_back({b, std::min(n, b + g)});
      EXPECT_EQ(serial.pieces, expected) << n << " items in pieces of " << grain;
      EXPECT_EQ(std::count(serial.covered.begin(), serial.covered.end(), 1), static_cast<std::ptrdiff_t>(n));
      for (std::size_t threads : {1, 3, 8}) {
        SCOPED_TRACE(::testing::Message() << n << " items in pieces of " << grain << " on " << threads << " threads");
        VOQThreadPool pool(threads);
        const Run threaded = loop(&pool, n, grain);
        EXPECT_EQ(threaded.pieces, expected);
        EXPECT_EQ(threaded.covered, serial.covered);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(threaded.merged), std::bit_cast<std::uint64_t>(serial.merged));
      }
    }
  }
}
// A task beside the caller: on a pool of one thread it runs on the caller's thread, only when
// its result is asked for; on a pool of more it runs on a thread of its own at once. Either
// way its result, or what it threw, comes back through the future.
TEST(ThreadPoolBeside, KeepsToOneThreadOnAPoolOfOneAndRunsApartOtherwise) {
  for (std::size_t threads : {1, 4}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    VOQThreadPool pool(threads);
    std::atomic<bool> ran{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto task = pool.Beside([&] {
      if (threads > 1) released.wait();  // holds its own thread until the caller lets it go
      ran = true;
      return std::this_thread::get_id();
    });
    EXPECT_FALSE(ran.load());
    release.set_value();
    const std::thread::id where = task.get();
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(threads == 1, where == std::this_thread::get_id());

    auto failing = pool.Beside([]() -> int { throw std::runtime_error("task failed"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
  }
  bool ran = false;
  {
    VOQThreadPool one(1);
    auto never = one.Beside([&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}
}  // namespace
