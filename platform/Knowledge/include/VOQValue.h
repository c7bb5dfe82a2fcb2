#pragma once
// The stand-in's knowledge value (VOQIValue): one number or one text, fixed at creation.
#include "VOQIValue.h"

class VOQValue : public VOQIValue {
  VOQDeclareClass
 public:
  // New values, counted for the caller; null when memory is exhausted.
  static VOQValue* CreateReal(double value);
  static VOQValue* CreateInteger(int value);
  static VOQValue* CreateBoolean(bool value);
  static VOQValue* CreateText(const VOQUnicodeString& value);

  Kind GetKind() const override { return kind_; }
  double AsReal() const override;
  int AsInteger() const override;
  bool AsBoolean() const override;
  VOQUnicodeString AsString() const override;

 private:
  VOQValue(Kind kind, double number, const VOQUnicodeString& text) : kind_(kind), number_(number), text_(text) {}
  Kind kind_;
  double number_;
  VOQUnicodeString text_;
};
