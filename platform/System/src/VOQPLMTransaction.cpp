/*
 * Holds back functors until the outermost transaction ends, then runs them in the order they were
 * queued. Begin and End keep a nesting depth, and only the End that brings it to zero drains the
 * queue.
 */
#include "VOQPLMTransaction.h"

#include <deque>

#include "VOQPLMDeferredExecutionFunctor.h"
#include "VOQVar.h"

VOQImplementClass(VOQPLMDeferredExecutionFunctor, TypeOfClass_Implementation, VOQBaseUnknown, "VOQNull")

namespace {

int g_depth = 0;

std::deque<VOQPLMDeferredExecutionFunctor*>& Queue() {  // counted
  static std::deque<VOQPLMDeferredExecutionFunctor*> queue;
  return queue;
}

}  // namespace

void VOQPLMTransaction::Begin() { ++g_depth; }

void VOQPLMTransaction::End() {
  // An End without a Begin is ignored.
  if (g_depth == 0 || --g_depth > 0) return;
  std::deque<VOQPLMDeferredExecutionFunctor*>& queue = Queue();
  while (!queue.empty()) {
    VOQPLMDeferredExecutionFunctor* functor = queue.front();
    // Removed before it runs, so a nested transaction ended inside Run cannot run it twice.
    queue.pop_front();
    VOQVar<VOQPLMDeferredExecutionFunctor> held;
    held.Attach(functor);
    functor->Run();
  }
}

bool VOQPLMTransaction::IsOpen() { return g_depth > 0; }

bool VOQPLMDeferExecutionToEndTransaction(VOQPLMDeferredExecutionFunctor* functor, VOQBaseUnknown*) {
  // False tells the caller that nothing was queued.
  if (!functor || g_depth == 0) return false;
  functor->AddRef();
  Queue().push_back(functor);
  return true;
}
