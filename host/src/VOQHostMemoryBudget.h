#pragma once
// The memory a run may use, and the refusal of work that would not fit, before it starts.
//
// Available() is the smallest of: the machine's physical memory; the memory limit of the
// process's control group (cgroup v2 "memory.max" of its group and the groups above it, or
// v1 "memory.limit_in_bytes"); the room left under RLIMIT_AS (the limit less the address
// space already mapped); and VOQ_MEMORY_LIMIT when set (bytes, or a number followed by K, M
// or G: powers of 1024), for a user who wants to leave room to other work. Each figure says
// where it comes from.
//
// A command estimates what its steps will hold from its input's size (bytes per sample or per
// triangle, measured on real runs and stated where each estimate is made) and calls
// Require() before it reads anything, so that a file that asks for too much is refused in
// well under a second instead of failing after minutes, or taking the machine's memory.
// Guard() runs a step and turns running out of memory anyway into a refusal that names it.
//
// Errors (VOQHostError): Require, "<what>; <need> needs about N GB and M GB are available
// (<where the figure comes from>)[; <way out>]"; Guard, "not enough memory to <step>".
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "VOQHostError.h"

class VOQHostMemoryBudget {
 public:
  struct Limit {
    double bytes = 0.0;
    std::string source;  // e.g. "physical memory", "the cgroup limit", "RLIMIT_AS", "VOQ_MEMORY_LIMIT"
  };
  static Limit Available();

  // Refuses `bytes` when they exceed Available(). `what` starts the message (the input and
  // its size), `need` names what needs the memory ("the surface"), `wayOut` (may be empty)
  // says what to do instead ("try --sampling 4").
  static void Require(double bytes, const std::string& what, const std::string& need, const std::string& wayOut);

  template <class Work>
  static decltype(auto) Guard(const std::string& step, Work&& work) {
    try {
      return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
      throw NotEnough(step);
    }
  }
  // The refusal of a step that ran out of memory.
  static VOQHostError NotEnough(const std::string& step);
};
