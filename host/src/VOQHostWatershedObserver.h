#pragma once
// What voq-host hears of a watershed feature's computation: the progress line of the step
// (VOQHostProgress, the callback's percentages) and whether a phase failed.
//
// Counted: Make() answers one reference, the creator's. Register it with the feature's
// VOQITrnWatershedObservable for the length of the update and remove it after. Every
// operation answers S_OK.
#include <string>
#include <vector>

#include "VOQITrnWatershedObserver.h"

class VOQHostProgress;

class VOQHostWatershedObserver : public VOQITrnWatershedObserver {
  VOQDeclareClass
 public:
  // `progress` must outlive the observer's registration.
  static VOQHostWatershedObserver* Make(VOQHostProgress& progress) { return new VOQHostWatershedObserver(progress); }

  HRESULT OnBeforeWaterDrops(VOQITrnWatershedObservable_var&) override { return S_OK; }
  HRESULT OnProgress(VOQITrnWatershedObservable_var&, const double& percentage, const VOQUnicodeString&) override;
  HRESULT OnComputationDone(VOQITrnWatershedObservable_var&, const WatershedType&, bool interrupted) override;
  HRESULT OnComputationFailed(VOQITrnWatershedObservable_var&, const WatershedType& type) override;
  HRESULT OnEmptyResult(VOQITrnWatershedObservable_var&) override { return S_OK; }

  // The kinds of the phases that told a failure (WatershedType values), in order.
  const std::vector<int>& Failed() const { return failed_; }
  bool Interrupted() const { return interrupted_; }

 private:
  explicit VOQHostWatershedObserver(VOQHostProgress& progress) : progress_(progress) {}
  VOQHostProgress& progress_;
  std::vector<int> failed_;
  bool interrupted_ = false;
};
