#pragma once
// One magnitude of the parameter dictionary, with its units (SI base unit first).
#include <string>
#include <vector>

#include "VOQIZvrMagnitude.h"
#include "VOQZvrUnitImpl.h"

class VOQZvrMagnitudeImpl : public VOQIZvrMagnitude {
  VOQDeclareClass
 public:
  VOQZvrMagnitudeImpl(const char* name, std::vector<VOQZvrUnitImpl*> units)
      : name_(name), units_(std::move(units)) {}
  VOQString GetName() const override { return name_.c_str(); }
  VOQListValVOQBaseUnknown_var ListUnits() const override;
  VOQIZvrUnit_var GetSIUnit() const override;
  const std::vector<VOQZvrUnitImpl*>& Units() const { return units_; }

 private:
  std::string name_;
  std::vector<VOQZvrUnitImpl*> units_;  // kept by the dictionary for the process
};
