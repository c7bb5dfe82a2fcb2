#pragma once
// The one progress-and-interrupt object of a watershed feature. The feature implementation
// makes it at its first GetCallBack and initialises it again at every later one, so that each
// computation (a build, a segmentation, an XML report) starts afresh; the computations and
// the polyhedral operators they run report to it as their VOQPolyOperatorCallback.
//
// Steps: the whole computation has a step count taken from the feature at initialisation
// ("DisplayMode": 0x08 slopes 2, 0x10 segmentation 2, 0x20 1, 0x02 or 0x04 ridges and valleys
// 2 and 1 more with "ExtendedMode", 0x40 catchment areas 1; at least 1). Each BeginStep starts
// the next step and announces the weights of its sub-steps (only their sum counts); each
// StartSubStep starts the next sub-step of the step. Progress(f) of a sub-step makes the
// percentage ((step - 1) + (f + sub-step - 1) / weights) / steps x 100, at most 100 (a
// computation may begin more steps than it was counted for), and reports it to the feature's
// observers (VOQITrnWatershedObservable::NotifyProgress) with the text of catalog
// "VOQTrnWatershedFtr" ("VOQTrnWatershedFtrBuild.Function.XMLExport.BasinsExport" for the
// basins of the XML report, "Other.Computation" otherwise) when it has grown by more than the
// report threshold since the last report of the sub-step. Nothing is reported before the first
// BeginStep with weights, after an interrupt request, or without observable.
//
// Made by the feature only, with the object model's allocator; kind-1 class
// "VOQTrnWatershedFtrCallBack" (no registration). Progress, StartSubStep and BeginStep each
// hold their own lock; the interrupt flag is a plain byte.
//
// The observable is kept without a reference: it is an extension of the feature, which keeps
// it as long as the feature implementation that owns this object lives, and destroys it
// before that implementation (extensions go newest first). A counted handle would be
// released after its object is gone, and would hold the feature alive through its own
// implementation.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "VOQITrnWatershed.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQMutex.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQRegistrationKit.h"
#include "VOQString.h"

class VOQTrnWatershedFtrCallBack : public VOQPolyOperatorCallback {
  VOQDeclareModuleClass(VOQTrnWatershedFtrCallBack)
 public:
  // Initialised for `feature` (Reinit); a null feature gives an assertion report and an object
  // that never reports.
  VOQTrnWatershedFtrCallBack(const VOQITrnWatershed_var& feature, double reportThreshold);
  ~VOQTrnWatershedFtrCallBack() override;

  void StartSubStep(const char* owner, const char* subStep) override;
  // `fraction` (0 to 1) of the current sub-step is done; the label is not used.
  void Progress(double fraction, const char* label) override;
  unsigned char IsInterrupted() override;
  void EndSubStep() override;
  void BeginStep(const std::string& step, const std::unordered_map<std::string, std::int64_t>& weights) override;
  void EndStep() override;

  // A new computation of `feature`: step 0, no interrupt request, the step count of the
  // feature's current modes, a new report threshold (percent). A null feature gives an
  // assertion report and changes nothing.
  void Reinit(const VOQITrnWatershed_var& feature, double reportThreshold);
  // Asks the computation to stop: IsInterrupted answers 1 until the next Reinit.
  void Interrupt();

  int GetStepCount() const { return stepCount_; }

 private:
  VOQITrnWatershedObservable* observable_ = nullptr;  // not counted, see above
  VOQUnicodeString ownerName_;
  VOQUnicodeString subStepName_;
  double reportThreshold_ = 0.0;
  double lastPercentage_ = 0.0;
  unsigned char interrupted_ = 0;
  std::int32_t stepCount_ = 1;
  std::int32_t currentStep_ = 0;
  std::int32_t subStepTotal_ = 0;
  std::int32_t currentSubStep_ = 0;
  VOQMutex progressLock_{0, 1, 0};
  VOQMutex subStepLock_{0, 1, 0};
  VOQMutex stepLock_{0, 1, 0};
};
