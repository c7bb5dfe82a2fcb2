#pragma once
// The progress object that long operations of the geometric modeler report to. An operator
// calls Progress with the fraction of its work done; the object keeps it and polls the
// host's interrupt function (VOQIInterrupt) when one is set. Made with one reference (the
// caller's); released by its maker.
#include "VOQBaseUnknown.h"
#include "VOQIInterrupt.h"

class VOQZEKProgressBar : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQZEKProgressBar() = default;
  ~VOQZEKProgressBar() override;

  // The function polled by Progress; null (the default) means the operation cannot be
  // interrupted.
  void SetProgressBarFunction(VOQInterruptFunction function) { function_ = function; }
  VOQInterruptFunction GetProgressBarFunction() const { return function_; }

  // Records `fraction` (clamped to [0, 1], never decreasing) and answers true when the
  // interrupt function asks to stop; once it has, every later call answers true.
  bool Progress(double fraction);
  double GetFraction() const { return fraction_; }
  bool IsInterrupted() const { return interrupted_; }
  // Number of Progress calls so far.
  int GetNbCalls() const { return calls_; }

 private:
  VOQInterruptFunction function_ = nullptr;
  double fraction_ = 0.0;
  bool interrupted_ = false;
  int calls_ = 0;
};
