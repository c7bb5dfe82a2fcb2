// The host's mutex: the kinds its flags choose, and that it excludes other threads.
#include "VOQMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// What each kind answers when its holder locks it again, tries it again, and when a thread
// that does not hold it unlocks it.
TEST(Mutex, EachKindAnswersItsHoldersSecondLockAsItsFlagsSay) {
  struct Case {
    const char* kind;
    int recursive, errorChecking;
    HRESULT relock, retry;
  } cases[] = {
      {"recursive: the holder takes it again", 1, 0, S_OK, S_OK},
      {"recursive wins over error checking", 1, 1, S_OK, S_OK},
      {"error checking: a second lock would deadlock, it is refused", 0, 1, E_FAIL, S_FALSE},
  };
  for (const Case& c : cases) {
    VOQMutex mutex(0, c.recursive, c.errorChecking);
    EXPECT_EQ(mutex.IsRecursive(), c.recursive != 0) << c.kind;
    ASSERT_EQ(mutex.Lock(), S_OK) << c.kind;
    EXPECT_EQ(mutex.Lock(), c.relock) << c.kind;
    EXPECT_EQ(mutex.TryLock(), c.retry) << c.kind;
    HRESULT foreign = S_OK;
    std::thread([&] { foreign = mutex.Unlock(); }).join();
    EXPECT_EQ(foreign, E_FAIL) << c.kind << ": a thread that does not hold it cannot unlock it";
    const int held = 1 + (c.relock == S_OK) + (c.retry == S_OK);
    for (int k = 0; k < held; ++k) EXPECT_EQ(mutex.Unlock(), S_OK) << c.kind;
    EXPECT_EQ(mutex.Unlock(), E_FAIL) << c.kind << ": no longer held";
  }
}

TEST(Mutex, APlainMutexHeldByOneThreadIsBusyForAnother) {
  VOQMutex mutex;
  ASSERT_EQ(mutex.Lock(), S_OK);
  HRESULT tried = S_OK;
  std::thread([&] { tried = mutex.TryLock(); }).join();
  EXPECT_EQ(tried, S_FALSE);
  EXPECT_EQ(mutex.Unlock(), S_OK);
  std::thread([&] {
    tried = mutex.TryLock();
    if (tried == S_OK) mutex.Unlock();
  }).join();
  EXPECT_EQ(tried, S_OK) << "free again";
}

TEST(Mutex, ItKeepsTheIncrementsOfSeveralThreads) {
  // Each flag combination the host uses, the callback's (0, 1, 0) among them.
  for (int processShared : {0, 1}) {
    VOQMutex mutex(processShared, 1, 0);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        for (int k = 0; k < 20000; ++k) {
          std::lock_guard guard(mutex);
          ++counter;
        }
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, 80000) << "process shared " << processShared << " (" << mutex.IsProcessShared() << ")";
  }
}

}  // namespace
