#pragma once
// Work that waits for the end of the current transaction (VOQPLMTransaction). A counted
// functor: VOQPLMDeferExecutionToEndTransaction takes a reference on it while it waits, and
// gives it up once Run has returned.
#include "VOQBaseUnknown.h"

class VOQPLMDeferredExecutionFunctor : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQPLMDeferredExecutionFunctor() = default;
  // Called once, on the thread that ends the transaction, after the transaction has closed.
  virtual void Run() = 0;

 protected:
  ~VOQPLMDeferredExecutionFunctor() override = default;
};

// Queues `functor` (a reference taken) to run at the end of the open transaction, and
// answers true; answers false, nothing queued, when no transaction is open or the functor
// is null. `object` is the object the work is for; it is not kept.
bool VOQPLMDeferExecutionToEndTransaction(VOQPLMDeferredExecutionFunctor* functor, VOQBaseUnknown* object);
