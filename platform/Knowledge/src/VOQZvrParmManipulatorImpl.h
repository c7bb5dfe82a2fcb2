#pragma once
// A parameter manipulator: range flags, bounds and step in stored units.
#include "VOQIZvrParmManipulator.h"

class VOQZvrParmManipulatorImpl : public VOQIZvrParmManipulator {
  VOQDeclareClass
 public:
  HRESULT SetRange(double lower, int lowerFlag, double upper, int upperFlag) override;
  HRESULT GetRange(double& lower, int& lowerFlag, double& upper, int& upperFlag) override;
  HRESULT SetStep(double step) override;
  HRESULT GetStep(double& step) override;

 private:
  bool hasRange_ = false, hasStep_ = false;
  double lower_ = 0.0, upper_ = 0.0, step_ = 0.0;
  int lowerFlag_ = 0, upperFlag_ = 0;
};
