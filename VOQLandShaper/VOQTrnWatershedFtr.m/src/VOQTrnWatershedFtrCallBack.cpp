/*
 * Turns the progress fractions of a build's operators into one overall percentage and passes it to
 * the feature's observers. Reinit estimates the number of steps from the feature's display mode;
 * BeginStep and StartSubStep then move the position that Progress combines with its fraction.
 * BeginStep has to come first with weights of a nonzero sum, since Progress ignores calls while
 * the sub-step total is zero. An interruption is a flag that silences further notifications and
 * that callers poll through IsInterrupted.
 */
#include "VOQTrnWatershedFtrCallBack.h"

#include <algorithm>
#include <mutex>

#include "VOQAssert.h"
#include "VOQMsgCatalog.h"

VOQModuleClass(VOQTrnWatershedFtrCallBack, VOQBaseUnknown, "VOQNull", TypeOfClass_Implementation)

    namespace {
  constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrCallBack";

  // Steps that each phase of a build adds to a computation (DisplayMode bits).
  int StepsOf(const VOQITrnWatershed_var& feature) {
    // Selects no phase below, so a mode left unset by the call gives the minimum of one step.
    unsigned short mode = 1;
    feature->GetDisplayMode(mode);
    const unsigned int bits = mode & 0xFFu;
    int steps = 0;
    if (bits & 0x08u) steps += 2;  // slope vectors
    if (bits & 0x10u) steps += 2;  // segmentation with merging and display
    if (bits & 0x20u) steps += 1;
    if (bits & 0x06u) {  // ridges, valleys or both: one phase, one more step for the graph
      unsigned char extended = 0;
      feature->GetExtendedMode(extended);
      steps += extended ? 3 : 2;
    }
    if (bits & 0x40u) steps += 1;  // catchment areas
    // At least 1, because Progress divides by it. Mode 0x18 gives 2 + 2 = 4.
    return steps > 0 ? steps : 1;
  }
}  // namespace

VOQTrnWatershedFtrCallBack::VOQTrnWatershedFtrCallBack(const VOQITrnWatershed_var& feature, double reportThreshold) {
  Reinit(feature, reportThreshold);
}

VOQTrnWatershedFtrCallBack::~VOQTrnWatershedFtrCallBack() = default;

void VOQTrnWatershedFtrCallBack::Reinit(const VOQITrnWatershed_var& feature, double reportThreshold) {
  // A null feature leaves the previous state as it was, an earlier interruption included.
  if (!feature) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  reportThreshold_ = reportThreshold;
  lastPercentage_ = 0.0;
  subStepTotal_ = 0;
  currentSubStep_ = 0;
  ownerName_ = VOQUnicodeString();
  subStepName_ = VOQUnicodeString();
  observable_ = VOQITrnWatershedObservable_var(feature).get();
  interrupted_ = 0;
  currentStep_ = 0;
  stepCount_ = StepsOf(feature);
}

void VOQTrnWatershedFtrCallBack::BeginStep(const std::string&,
                                           const std::unordered_map<std::string, std::int64_t>& weights) {
  std::lock_guard lock(stepLock_);
  ++currentStep_;
  subStepTotal_ = 0;
  currentSubStep_ = 0;
  // Only the sum counts: every StartSubStep is one sub-step whatever its weight.
  for (const auto& [name, weight] : weights) subStepTotal_ += static_cast<std::int32_t>(weight);
}

void VOQTrnWatershedFtrCallBack::StartSubStep(const char* owner, const char* subStep) {
  std::lock_guard lock(subStepLock_);
  // The report threshold is measured from zero again in each sub-step, while the percentage itself
  // keeps counting over the whole build.
  lastPercentage_ = 0.0;
  ++currentSubStep_;
  ownerName_ = VOQUnicodeString(owner);
  subStepName_ = VOQUnicodeString(subStep);
}

void VOQTrnWatershedFtrCallBack::Progress(double fraction, const char*) {
  std::lock_guard lock(progressLock_);
  if (subStepTotal_ == 0) return;
  // Progress before the step's first sub-step counts as that of its first.
  const double subSteps = currentSubStep_ > 0 ? fraction + (currentSubStep_ - 1) : fraction;
  const double ofStep = subSteps / subStepTotal_;
  // With 4 steps, the second one running, 2 sub-steps and the first half done: (1 + 0.5 / 2) / 4
  // gives 31.25. The cap holds when more steps or sub-steps run than were announced.
  const double percentage = std::min(100.0, ((currentStep_ - 1) + ofStep) / stepCount_ * 100.0);
  if (interrupted_ || !observable_ || percentage <= lastPercentage_ || percentage - lastPercentage_ <= reportThreshold_)
    return;
  lastPercentage_ = percentage;
  const bool basinsExport =
      ownerName_.SearchSubString("VOQTrnWatershedFtrBuild") >= 0 && subStepName_.SearchSubString("XMLExport") >= 0;
  const VOQUnicodeString text = VOQMsgCatalog::BuildMessage(
      "VOQTrnWatershedFtr",
      basinsExport ? "VOQTrnWatershedFtrBuild.Function.XMLExport.BasinsExport" : "Other.Computation", nullptr, 0,
      VOQUnicodeString());
  observable_->NotifyProgress(lastPercentage_, text);
}

unsigned char VOQTrnWatershedFtrCallBack::IsInterrupted() { return interrupted_; }

// Stays set until Reinit with a valid feature clears it.
void VOQTrnWatershedFtrCallBack::Interrupt() { interrupted_ = 1; }

void VOQTrnWatershedFtrCallBack::EndSubStep() {}

void VOQTrnWatershedFtrCallBack::EndStep() {}
