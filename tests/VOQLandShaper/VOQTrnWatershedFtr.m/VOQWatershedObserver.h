#pragma once
// An observer of watershed features that writes down what it hears, in order.
#include <functional>
#include <string>
#include <vector>

#include "VOQITrnWatershedObserver.h"
#include "VOQString.h"

class VOQWatershedObserver : public VOQITrnWatershedObserver {
  VOQDeclareClass
 public:
  struct Heard {
    std::string what;
    VOQITrnWatershedObservable* source;
    double percentage;
    std::string text;
    int type;
    bool interrupted;
  };
  // Counted: made with one reference, the creator's.
  static VOQWatershedObserver* Make() { return new VOQWatershedObserver(); }

  HRESULT OnBeforeWaterDrops(VOQITrnWatershedObservable_var& o) override {
    return Note({"before water drops", o.get(), -1, "", 0, false});
  }
  HRESULT OnProgress(VOQITrnWatershedObservable_var& o, const double& percentage,
                     const VOQUnicodeString& text) override {
    const HRESULT hr = Note({"progress", o.get(), percentage, text.str(), 0, false});
    if (onProgress) onProgress();
    return hr;
  }
  HRESULT OnComputationDone(VOQITrnWatershedObservable_var& o, const WatershedType& type, bool interrupted) override {
    return Note({"done", o.get(), -1, "", type, interrupted});
  }
  HRESULT OnComputationFailed(VOQITrnWatershedObservable_var& o, const WatershedType& type) override {
    return Note({"failed", o.get(), -1, "", type, false});
  }
  HRESULT OnEmptyResult(VOQITrnWatershedObservable_var& o) override {
    return Note({"empty result", o.get(), -1, "", 0, false});
  }

  std::vector<Heard> heard;
  // What every operation answers (the observables do not look at it).
  HRESULT answer = S_OK;
  // Run after each progress report is written down (a user who interrupts, say).
  std::function<void()> onProgress;

 private:
  HRESULT Note(Heard h) {
    heard.push_back(std::move(h));
    return answer;
  }
};
