#pragma once
// The upgrade context that the framework (or a test) builds and hands to VOQIUpgrade.
#include "VOQIUpgradeContext.h"

class VOQUpgradeContextImpl : public VOQIUpgradeContext {
  VOQDeclareClass
 public:
  void SetUpgradeControl(unsigned int control) {
    control_ = control;
    set_ = true;
  }
  HRESULT GetUpgradeControl(unsigned int& control) override;

 private:
  unsigned int control_ = 0;
  bool set_ = false;
};
