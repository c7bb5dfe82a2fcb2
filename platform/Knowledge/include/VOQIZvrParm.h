#pragma once
// A knowledge parameter: a value that the user edits (a length, a real, an integer, an angle
// or a boolean), with a title, a manipulator, its display properties and the two options it
// was created with. It is a spec object (late type "VOQZvrParm"), so a feature attribute can
// hold it.
//
// Values: Value and ValuateInSI work in SI base units (metres, radians); the stored value
// (VOQIParmAsStored: ValueStored, ValuateInModelUnits) is in model units (millimetres,
// degrees). Integer parameters keep the double they are given (IntegerValue truncates toward
// zero); boolean parameters hold 0 or 1.
#include "VOQIParmFormat.h"
#include "VOQISpecObject.h"
#include "VOQIValue.h"
#include "VOQIZvrMagnitude.h"
#include "VOQIZvrParmManipulator.h"
#include "VOQString.h"
#include "VOQVar.h"
#include "VOQZvr.h"

class VOQIZvrParm : public VOQISpecObject {
  VOQDeclareInterface(VOQIZvrParm)
 public:
  virtual VOQZvr::ParmType GetParmType() const = 0;
  virtual VOQIZvrMagnitude_var GetMagnitude() const = 0;

  virtual VOQUnicodeString GetTitle() const = 0;
  virtual HRESULT SetTitle(const VOQUnicodeString& title) = 0;

  virtual double Value() const = 0;
  virtual int IntegerValue() const = 0;
  virtual bool BooleanValue() const = 0;
  // The value in SI base units: metres for a length, radians for an angle.
  virtual HRESULT ValuateInSI(double value) = 0;
  virtual HRESULT Valuate(int value) = 0;
  virtual HRESULT Valuate(bool value) = 0;
  // The former name of ValuateInSI, which did not say its unit.
  [[deprecated("say the unit: ValuateInSI")]] HRESULT Valuate(double value) { return ValuateInSI(value); }
  // The value in the current unit of the magnitude, with its symbol ("10mm", "45deg", "3",
  // "true"); numbers in "%g" under the "C" locale. A length parameter with a display format
  // reads as the format gives it.
  virtual VOQUnicodeString Show() const = 0;
  // The value as a knowledge value, counted: a real (SI base units) for lengths, angles and
  // reals, an integer or a boolean for those kinds. Null when memory is exhausted.
  virtual VOQIValue_var GetValue() const = 0;

  // The full path name of the parameter: its name, which for the parameter of a feature
  // attribute is the feature's name, "\" and the attribute's
  // ("TrnImageMappingInternal.1\UpperLeftX"). Relative to `publisher` (a feature; null for
  // none): when the path starts with the publisher's name and "\", the rest of it.
  virtual VOQUnicodeString GetPathName(VOQBaseUnknown* publisher = nullptr) = 0;
  // The display format (a reference is kept; null: none, the value then shows in the unit).
  virtual HRESULT SetDisplayFormat(VOQIParmFormat* format) = 0;
  virtual VOQIParmFormat_var GetDisplayFormat() const = 0;

  // The manipulator, or null.
  virtual VOQIZvrParmManipulator_var GetManipulator() const = 0;
  virtual HRESULT SetManipulator(VOQIZvrParmManipulator* manipulator) = 0;

  // Display properties: hidden parameters are not listed, disabled ones not editable; user
  // access VOQZvr::ReadOnly or VOQZvr::ReadWrite. New parameters are shown, enabled,
  // read-write.
  virtual HRESULT SetHidden(VOQZvr::Boolean hidden) = 0;
  virtual VOQZvr::Boolean IsHidden() const = 0;
  virtual HRESULT SetEnabled(VOQZvr::Boolean enabled) = 0;
  virtual VOQZvr::Boolean IsEnabled() const = 0;
  virtual HRESULT SetUserAccess(int access) = 0;
  virtual int GetUserAccess() const = 0;

  // The two option integers the parameter was created with (see
  // VOQCldToleranceInitValue); the stand-in keeps them for the host's dialogs.
  virtual void SetOptions(int option1, int option2) = 0;
  virtual void GetOptions(int& option1, int& option2) const = 0;

 protected:
  VOQIZvrParm() : VOQISpecObject("VOQZvrParm", nullptr, nullptr) {}
};
VOQDeclareHandle(VOQIZvrParm);
inline constexpr IID IID_VOQIZvrParm = VOQIZvrParm::ClassId();
