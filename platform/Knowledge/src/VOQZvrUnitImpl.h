#pragma once
// One unit of the parameter dictionary.
#include <string>
#include <vector>

#include "VOQIZvrUnit.h"

class VOQZvrUnitImpl : public VOQIZvrUnit {
  VOQDeclareClass
 public:
  // `toSI`: the size of one unit in SI base units.
  VOQZvrUnitImpl(const char* name, const char* symbol, const char* magnitude, double toSI,
                 std::vector<std::string> aliases)
      : name_(name), symbol_(symbol), magnitude_(magnitude), toSI_(toSI), aliases_(std::move(aliases)) {}
  VOQString GetName() const override { return name_.c_str(); }
  VOQUnicodeString GetSymbol() const override { return symbol_.c_str(); }
  VOQString GetMagnitudeName() const override { return magnitude_.c_str(); }
  double Convert(double value) const override { return value * toSI_; }
  double AntiConvert(double value) const override { return value / toSI_; }
  // True when `text` names this unit: its name or an alias in any case, or its symbol.
  bool IsNamed(const std::string& text) const;

 private:
  std::string name_, symbol_, magnitude_;
  double toSI_;
  std::vector<std::string> aliases_;
};
