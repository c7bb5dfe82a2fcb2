/*
 * Derives what a parameter shows and answers from one number, its stored value, which is in
 * millimetres for a length and degrees for an angle. StoredPerSI() ties that number to SI units:
 * Value() divides by it, and ValuateInSI() multiplies by it before calling SetStoredValue().
 * Show() and GetValue() branch on the type first, because booleans and integers bypass the unit
 * conversion.
 */
#include "VOQZvrParmBase.h"

#include <cmath>

#include "VOQExtremeScaleServices.h"
#include "VOQParmDictionary.h"
#include "VOQValue.h"

// Stored units in one SI unit: a length of 0.25 m is stored as 250, an angle of pi/2 as 90. Types
// without a unit use 1, so both values coincide.
double VOQZvrParmBase::StoredPerSI(VOQZvr::ParmType type) {
  switch (type) {
    case VOQZvr::Length: return 1000.0;
    case VOQZvr::Angle: return 180.0 / 3.14159265358979323846;
    default: return 1.0;
  }
}

const char* VOQZvrParmBase::MagnitudeName(VOQZvr::ParmType type) {
  switch (type) {
    case VOQZvr::Length: return "LENGTH";
    case VOQZvr::Angle: return "ANGLE";
    case VOQZvr::Integer: return "INTEGER";
    case VOQZvr::Bool: return "BOOLEAN";
    default: return "REAL";
  }
}

VOQIZvrMagnitude_var VOQZvrParmBase::GetMagnitude() const { return VOQParmDictionary::FindMagnitude(MagnitudeName(type_)); }

HRESULT VOQZvrParmBase::SetTitle(const VOQUnicodeString& title) {
  title_ = title;
  return S_OK;
}

double VOQZvrParmBase::Value() const { return StoredValue() / StoredPerSI(type_); }

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int VOQZvrParmBase::IntegerValue() const { return static_cast<int>(std::trunc(StoredValue())); }

HRESULT VOQZvrParmBase::ValuateInSI(double value) { return SetStoredValue(value * StoredPerSI(type_)); }

VOQUnicodeString VOQZvrParmBase::Show() const {
  switch (type_) {
    case VOQZvr::Bool: return BooleanValue() ? "true" : "false";
    case VOQZvr::Integer: return VOQFormatC("%d", IntegerValue());
    default: break;
  }
  if (type_ == VOQZvr::Length && format_) return format_->FormatLength(const_cast<VOQZvrParmBase*>(this));
  VOQIZvrMagnitude_var magnitude = GetMagnitude();
  VOQIZvrUnit_var unit = VOQExtremeScaleServices::GetCurrentUnit(magnitude);
  // Without a current unit the SI value is shown bare, with no symbol.
  if (!unit) return VOQFormatC("%g", Value());
  // AntiConvert() takes an SI value, hence Value() and not StoredValue(): a stored length of 250
  // is 0.25, which a unit of size 0.001 turns back into 250.
  return VOQUnicodeString(VOQFormatC("%g", unit->AntiConvert(Value()))) + unit->GetSymbol();
}

VOQIValue_var VOQZvrParmBase::GetValue() const {
  VOQIValue_var value;
  switch (type_) {
    case VOQZvr::Bool: value.Attach(VOQValue::CreateBoolean(BooleanValue())); break;
    case VOQZvr::Integer: value.Attach(VOQValue::CreateInteger(IntegerValue())); break;
    // Reals leave in SI units, so a stored length of 250 becomes 0.25.
    default: value.Attach(VOQValue::CreateReal(Value())); break;
  }
  return value;
}

VOQUnicodeString VOQZvrParmBase::GetPathName(VOQBaseUnknown* publisher) {
  const std::string path = GetName().str();
  VOQISpecObject_var owner = publisher;
  if (!owner) return path;
  // The separator belongs to the prefix so that only whole path steps match: owner "Pad1" shortens
  // "Pad1\Length" to "Length" but leaves "Pad10\Length" whole.
  const std::string prefix = owner->GetName().str() + "\\";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

HRESULT VOQZvrParmBase::SetDisplayFormat(VOQIParmFormat* format) {
  format_ = format;
  return S_OK;
}

HRESULT VOQZvrParmBase::SetManipulator(VOQIZvrParmManipulator* manipulator) {
  manipulator_ = manipulator;
  return S_OK;
}

HRESULT VOQZvrParmBase::SetHidden(VOQZvr::Boolean hidden) {
  hidden_ = hidden;
  return S_OK;
}

HRESULT VOQZvrParmBase::SetEnabled(VOQZvr::Boolean enabled) {
  enabled_ = enabled;
  return S_OK;
}

HRESULT VOQZvrParmBase::SetUserAccess(int access) {
  if (access != VOQZvr::ReadOnly && access != VOQZvr::ReadWrite) return E_INVALIDARG;
  access_ = access;
  return S_OK;
}
