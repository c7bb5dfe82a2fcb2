/*
 * Wraps a pthread mutex whose kind and sharing are fixed at construction, and turns pthread
 * results into HRESULTs. When the system refuses a process-shared mutex, the constructor falls
 * back to a private one and records that in processShared_.
 */
#include "VOQMutex.h"

#include <cerrno>

VOQMutex::VOQMutex(int processShared, int recursive, int errorChecking) : recursive_(recursive != 0) {
  // Recursive wins when both recursive and error checking are asked for.
  const int kind = recursive ? PTHREAD_MUTEX_RECURSIVE
                   : errorChecking ? PTHREAD_MUTEX_ERRORCHECK
                                   : PTHREAD_MUTEX_NORMAL;
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, kind);
  if (processShared && pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0)
    processShared_ = true;
  if (pthread_mutex_init(&mutex_, &attributes) != 0 && processShared_) {
    // Shared mutexes refused at initialisation: a private one of the same kind.
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_PRIVATE);
    processShared_ = false;
    pthread_mutex_init(&mutex_, &attributes);
  }
  pthread_mutexattr_destroy(&attributes);
}

VOQMutex::~VOQMutex() { pthread_mutex_destroy(&mutex_); }

HRESULT VOQMutex::Lock() { return pthread_mutex_lock(&mutex_) == 0 ? S_OK : E_FAIL; }

// A mutex that is already held gives S_FALSE, itself a success code, so callers must compare with
// S_OK to know they own it.
HRESULT VOQMutex::TryLock() {
  const int rc = pthread_mutex_trylock(&mutex_);
  if (rc == 0) return S_OK;
  return rc == EBUSY ? S_FALSE : E_FAIL;
}

HRESULT VOQMutex::Unlock() { return pthread_mutex_unlock(&mutex_) == 0 ? S_OK : E_FAIL; }
