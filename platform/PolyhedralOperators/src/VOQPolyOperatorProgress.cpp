/*
 * Passes the progress of an operator's run to a callback as properly nested calls. The step is
 * opened by the constructor and closed by the destructor, and starting a sub-step first ends the
 * one before it. An interrupt, once seen, is remembered, so the callback is not asked again.
 */
#include "VOQPolyOperatorProgress.h"

#include <algorithm>
#include <unordered_map>

#include "VOQPolyOperatorCallback.h"

VOQPolyOperatorProgress::VOQPolyOperatorProgress(VOQPolyOperatorCallback* callback, const char* owner,
                                                 std::initializer_list<const char*> subSteps)
    : callback_(callback), owner_(owner) {
  if (!callback_) return;
  std::unordered_map<std::string, std::int64_t> weights;
  for (const char* s : subSteps) weights[s] = 1;
  callback_->BeginStep(owner_ + "::Run", weights);
}

VOQPolyOperatorProgress::~VOQPolyOperatorProgress() {
  if (!callback_) return;
  if (open_) callback_->EndSubStep();
  callback_->EndStep();
}

bool VOQPolyOperatorProgress::StartSubStep(const char* name) {
  if (!callback_) return false;
  if (open_) callback_->EndSubStep();
  callback_->StartSubStep(owner_.c_str(), name);
  open_ = true;
  label_ = owner_ + "::" + name;
  // With next_ at 0 the first Tick of the new sub-step reports at once.
  next_ = 0;
  callback_->Progress(0.0, label_.c_str());
  return IsInterrupted();
}

bool VOQPolyOperatorProgress::IsInterrupted() {
  if (callback_ && !interrupted_ && callback_->IsInterrupted()) interrupted_ = true;
  return interrupted_;
}

bool VOQPolyOperatorProgress::Report(std::size_t i, std::size_t n) {
  if (interrupted_) return true;
  const std::size_t period = std::max<std::size_t>(1, n / 64);
  // For n = 640 the period is 10, so a report at 20 is followed by one at 30. Below 128 units each
  // one is reported.
  next_ = i + period;
  callback_->Progress(n ? static_cast<double>(i) / static_cast<double>(n) : 1.0, label_.c_str());
  return IsInterrupted();
}
