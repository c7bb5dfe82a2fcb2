#pragma once
// The progress-and-interrupt interface that the polyhedral operators report to (the
// watershed operators of this area). The caller implements it; an operator given one
// (SetCallback) holds a counted reference on it until the operator is deleted.
//
// What an operator does with it during one Run, in this order:
//   1. BeginStep once, first of all (also when the run then fails), with the operator's
//      step name ("<class>::Run") and one weight of 1 per sub-step it will start, so that
//      the sum of the weights is its number of sub-steps;
//   2. for each sub-step: StartSubStep (owner = the class name, sub-step = its name), then
//      Progress with fractions of that sub-step from 0 to 1 (label = "<class>::<sub-step>"),
//      IsInterrupted between units of work, and EndSubStep when the sub-step is done;
//   3. EndStep last, when the run ends, whatever its outcome.
// An operator that sees IsInterrupted answer non-zero stops, answers S_FALSE and leaves
// its outputs as they were. Operators call the interface from the caller's thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQPolyOperatorCallback : public VOQBaseUnknown {
  VOQDeclareInterface(VOQPolyOperatorCallback)
 public:
  // A sub-step of the current step begins.
  virtual void StartSubStep(const char* owner, const char* subStep) = 0;
  // `fraction` (0 to 1) of the current sub-step is done.
  virtual void Progress(double fraction, const char* label) = 0;
  // Non-zero when the operator must stop.
  virtual unsigned char IsInterrupted() = 0;
  // The current sub-step is done.
  virtual void EndSubStep() = 0;
  // A step begins; `weights` maps each sub-step name to its weight.
  virtual void BeginStep(const std::string& step, const std::unordered_map<std::string, std::int64_t>& weights) = 0;
  // The current step is done.
  virtual void EndStep() = 0;
};
VOQDeclareHandle(VOQPolyOperatorCallback);
inline constexpr IID IID_VOQPolyOperatorCallback = VOQPolyOperatorCallback::ClassId();
