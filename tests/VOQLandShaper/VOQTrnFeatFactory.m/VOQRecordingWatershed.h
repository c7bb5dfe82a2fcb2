#pragma once
// The watershed feature's interface as this program sees it until the module implements it:
// registered on "TrnWatershed", it records each setter call (operation and value) in the
// order of the calls.
#include <string>
#include <utility>
#include <vector>

#include "VOQITrnWatershed.h"
#include "VOQRegistrationKit.h"

class VOQRecordingWatershed : public VOQITrnWatershed {
  VOQDeclareModuleClass(VOQRecordingWatershed)
 public:
  HRESULT SetExtendedMode(const unsigned char& extended) override { return Record("SetExtendedMode", extended); }
  HRESULT SetDisplayMode(const unsigned short& mode) override { return Record("SetDisplayMode", mode); }
  HRESULT SetMaximumExtensionLength(const double& length) override {
    return Record("SetMaximumExtensionLength", length);
  }
  HRESULT SetMinimumExtensionCovering(const double& covering) override {
    return Record("SetMinimumExtensionCovering", covering);
  }
  HRESULT SetDepthThreshold(const double& depth) override { return Record("SetDepthThreshold", depth); }
  HRESULT SetAreaThreshold(const double& area) override { return Record("SetAreaThreshold", area); }

  using Call = std::pair<std::string, double>;
  std::vector<Call> calls;
  // What every setter of the recorders made from now on answers (the factory ignores it).
  static inline HRESULT answer = S_OK;

 private:
  HRESULT Record(const char* operation, double value) {
    calls.emplace_back(operation, value);
    return answer;
  }
};
