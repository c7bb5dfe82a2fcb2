#pragma once
// A knowledge parameter over a feature attribute (tk_double, tk_integer or tk_boolean): its
// stored value is the attribute's value, read and written through the feature's attribute
// access, so that the attribute can be edited as a parameter. It holds a reference on the
// feature; its title, manipulator and properties are its own (a new one is made at each
// request). A value written through it is advised to the feature's knowledge instance
// (VOQIInstance::AdviseAttributeChanged with the attribute's name and the new value).
#include <string>

#include "VOQZvrParmBase.h"

class VOQZvrAttributeParm : public VOQZvrParmBase {
  VOQDeclareClass
 public:
  // The parameter of attribute `attribute` of `feature`, of the kind given by the
  // attribute's magnitude (a plain double is a real, a plain integer an integer, a boolean a
  // boolean); null for a null feature, an undeclared attribute, another value type, or when
  // memory is exhausted. Counted: the caller releases it.
  static VOQZvrAttributeParm* Create(VOQISpecObject* feature, const char* attribute);

  double StoredValue() const override;
  HRESULT SetStoredValue(double value) override;
  // 1 when the attribute holds a value.
  bool IsValuated() const;

 private:
  VOQZvrAttributeParm(VOQZvr::ParmType type, VOQISpecObject* feature, const char* attribute);
  VOQISpecObject_var feature_;
  std::string attribute_;
};
