#pragma once
// What every knowledge parameter shares (title, manipulator, display properties, options,
// SI and display conversions); the derived classes keep the stored value.
#include "VOQIZvrParm.h"

class VOQZvrParmBase : public VOQIZvrParm {
 public:
  // The value in model units, and its write (VOQIParmAsStored).
  virtual double StoredValue() const = 0;
  virtual HRESULT SetStoredValue(double value) = 0;

  VOQZvr::ParmType GetParmType() const override { return type_; }
  VOQIZvrMagnitude_var GetMagnitude() const override;
  VOQUnicodeString GetTitle() const override { return title_; }
  HRESULT SetTitle(const VOQUnicodeString& title) override;
  double Value() const override;
  int IntegerValue() const override;
  bool BooleanValue() const override { return StoredValue() != 0.0; }
  HRESULT ValuateInSI(double value) override;
  HRESULT Valuate(int value) override { return SetStoredValue(static_cast<double>(value)); }
  HRESULT Valuate(bool value) override { return SetStoredValue(value ? 1.0 : 0.0); }
  VOQUnicodeString Show() const override;
  VOQIValue_var GetValue() const override;
  VOQUnicodeString GetPathName(VOQBaseUnknown* publisher = nullptr) override;
  HRESULT SetDisplayFormat(VOQIParmFormat* format) override;
  VOQIParmFormat_var GetDisplayFormat() const override { return format_; }
  VOQIZvrParmManipulator_var GetManipulator() const override { return manipulator_; }
  HRESULT SetManipulator(VOQIZvrParmManipulator* manipulator) override;
  HRESULT SetHidden(VOQZvr::Boolean hidden) override;
  VOQZvr::Boolean IsHidden() const override { return hidden_; }
  HRESULT SetEnabled(VOQZvr::Boolean enabled) override;
  VOQZvr::Boolean IsEnabled() const override { return enabled_; }
  HRESULT SetUserAccess(int access) override;
  int GetUserAccess() const override { return access_; }
  void SetOptions(int option1, int option2) override {
    option1_ = option1;
    option2_ = option2;
  }
  void GetOptions(int& option1, int& option2) const override {
    option1 = option1_;
    option2 = option2_;
  }

  // Model units per SI base unit of a parameter type: 1000 for lengths (millimetres per
  // metre), 180/pi for angles (degrees per radian), 1 otherwise.
  static double StoredPerSI(VOQZvr::ParmType type);
  // The magnitude name of a parameter type ("LENGTH" ...).
  static const char* MagnitudeName(VOQZvr::ParmType type);

 protected:
  explicit VOQZvrParmBase(VOQZvr::ParmType type) : type_(type) {}

 private:
  VOQZvr::ParmType type_;
  VOQUnicodeString title_;
  VOQIZvrParmManipulator_var manipulator_;
  VOQIParmFormat_var format_;
  VOQZvr::Boolean hidden_ = VOQZvr::False;
  VOQZvr::Boolean enabled_ = VOQZvr::True;
  int access_ = VOQZvr::ReadWrite;
  int option1_ = 0;
  int option2_ = 0;
};
