#pragma once
// The host's mutex: a POSIX mutex of the kind its three construction flags choose.
//
// VOQMutex(processShared, recursive, errorChecking)
//   processShared non-zero: the mutex may be placed in memory shared between processes
//   (PTHREAD_PROCESS_SHARED); 0: used by the threads of this process only.
//   recursive non-zero: the thread that holds the mutex may lock it again, and must unlock
//   it as many times (PTHREAD_MUTEX_RECURSIVE).
//   errorChecking non-zero (and recursive 0): a thread that locks a mutex it holds, or
//   unlocks one it does not hold, is refused instead of deadlocking or corrupting the mutex
//   (PTHREAD_MUTEX_ERRORCHECK). With both 0 the mutex is a plain one, whose misuse is
//   undefined as for any POSIX mutex.
//   When the system refuses the attributes (no process-shared mutexes), the mutex is made
//   private to the process with the same kind; IsProcessShared tells which.
//
// Lock: S_OK once held; E_FAIL when refused (an error-checking mutex locked again by its
// holder). TryLock: S_OK when taken now, S_FALSE when another thread holds it (or, for a
// non-recursive mutex, this one). Unlock: S_OK; E_FAIL when refused (an error-checking or
// recursive mutex the thread does not hold). lock/unlock/try_lock make it usable with
// std::lock_guard and std::unique_lock.
//
// Cost: what the system's mutex costs; no allocation after construction. Not copyable.
#include <pthread.h>

#include "VOQTypes.h"

class VOQMutex {
 public:
  explicit VOQMutex(int processShared = 0, int recursive = 0, int errorChecking = 0);
  ~VOQMutex();
  VOQMutex(const VOQMutex&) = delete;
  VOQMutex& operator=(const VOQMutex&) = delete;

  HRESULT Lock();
  HRESULT TryLock();
  HRESULT Unlock();

  bool IsRecursive() const { return recursive_; }
  bool IsProcessShared() const { return processShared_; }

  void lock() { Lock(); }
  bool try_lock() { return TryLock() == S_OK; }
  void unlock() { Unlock(); }

 private:
  pthread_mutex_t mutex_;
  bool recursive_ = false;
  bool processShared_ = false;
};
