#pragma once
// A knowledge parameter made by a parameter factory; it keeps its own stored value.
#include "VOQZvrParmBase.h"

class VOQZvrParmImpl : public VOQZvrParmBase {
  VOQDeclareClass
 public:
  VOQZvrParmImpl(VOQZvr::ParmType type, const VOQUnicodeString& name, double stored);
  double StoredValue() const override { return stored_; }
  HRESULT SetStoredValue(double value) override;

 private:
  double stored_;
};
