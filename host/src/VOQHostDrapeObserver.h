#pragma once
// What voq-host drape hears of an image mapping's texture computation: the progress line of
// the display step (VOQHostProgress, the computation's percentages), each completion's
// outcome and each failure, in order.
//
// Counted: Make() answers one reference, the creator's. Register it with the mapping's
// VOQITrnImageMappingObservable for the length of the display and remove it after. Every
// operation answers S_OK.
#include <vector>

#include "VOQITrnImageMappingObserver.h"

class VOQHostProgress;

class VOQHostDrapeObserver : public VOQITrnImageMappingObserver {
  VOQDeclareClass
 public:
  // `progress` must outlive the observer's registration.
  static VOQHostDrapeObserver* Make(VOQHostProgress& progress) { return new VOQHostDrapeObserver(progress); }

  HRESULT OnComputationDone(const VOQITrnImageMappingObservable_var&, const eTrnImageMappingInfo& info,
                            bool) override;
  HRESULT OnProgress(const VOQITrnImageMappingObservable_var&, int percent, const VOQUnicodeString&) override;
  HRESULT OnComputationFailed(const VOQITrnImageMappingObservable_var&) override;

  // The outcomes of the completions heard (eTrnImageMappingInfo values), in order.
  const std::vector<int>& Done() const { return done_; }
  int Failures() const { return failures_; }

  // What an outcome means, for the user.
  static const char* Meaning(int info);
  // True for the outcomes that leave the terrain without the texture asked: 2, 4 and 5.
  static bool IsFailure(int info);

 private:
  explicit VOQHostDrapeObserver(VOQHostProgress& progress) : progress_(progress) {}
  VOQHostProgress& progress_;
  std::vector<int> done_;
  int failures_ = 0;
};
