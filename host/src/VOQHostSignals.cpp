/*
 * Turns SIGINT, SIGTERM and SIGHUP into an orderly exit on an ordinary thread, where cleanup may
 * lock and allocate as a signal handler may not. Install must run before other threads start,
 * since they inherit its signal mask. On a signal the waiting thread takes the hold lock, runs the
 * registered actions, removes the temporary directory and exits.
 */
#include "VOQHostSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "VOQSysTemporaryDirectory.h"

namespace {

struct State {
  // Recursive: a Hold may be taken inside another one by the same thread.
  std::recursive_mutex hold;
  std::mutex actionsLock;
  std::map<int, std::function<void()>> actions;
  int next = 1;
  bool installed = false;
};

// Never destroyed: the waiting thread may use it while the process exits.
State& TheState() {
  static State* state = new State;
  return *state;
}

sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void WriteError(const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

[[noreturn]] void Wait() {
  const sigset_t set = Signals();
  int signal = 0;
  while (sigwait(&set, &signal) != 0) {
  }
  State& s = TheState();
  // Waits for a Hold on another thread to end, and is not released, so that no new one begins
  // before the exit.
  s.hold.lock();
  {
    std::lock_guard lock(s.actionsLock);
    // Keys only grow, so the newest action runs first. An action must not call Add or Remove:
    // actionsLock is held here and is not recursive.
    for (auto it = s.actions.rbegin(); it != s.actions.rend(); ++it) it->second();
  }
  VOQSysTemporaryDirectory::RemoveNow();
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
  WriteError(std::string("\nvoq-host: interrupted by ") + name + "\n");
  ::_exit(128 + signal);
}

}  // namespace

void VOQHostSignals::Install() {
  State& s = TheState();
  if (s.installed) return;
  const sigset_t set = Signals();
  // Blocked before the thread starts, which inherits the mask that sigwait needs.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(&Wait).detach();
  s.installed = true;
}

int VOQHostSignals::Add(std::function<void()> action) {
  State& s = TheState();
  std::lock_guard lock(s.actionsLock);
  const int key = s.next++;
  s.actions.emplace(key, std::move(action));
  return key;
}

void VOQHostSignals::Remove(int key) {
  State& s = TheState();
  std::lock_guard lock(s.actionsLock);
  s.actions.erase(key);
}

VOQHostSignals::Hold::Hold() : lock_(TheState().hold) {}
VOQHostSignals::Hold::~Hold() = default;
