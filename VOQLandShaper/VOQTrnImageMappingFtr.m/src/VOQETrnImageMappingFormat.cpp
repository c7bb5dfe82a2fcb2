/*
 * Turns a corner parameter's length into display text in the unit the format was created with. The
 * same unit name picks both the conversion and the symbol, so the number and its suffix agree.
 */
#include "VOQETrnImageMappingFormat.h"

#include "VOQAssert.h"
#include "VOQParmDictionary.h"
#include "VOQTrnImageMappingServices.h"

VOQModuleClass(VOQETrnImageMappingFormat, VOQEventSubscriber, "VOQNull", TypeOfClass_Implementation)
VOQRegisterTIE(VOQIParmFormat, VOQETrnImageMappingFormat)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingFormat";
}

VOQETrnImageMappingFormat* VOQETrnImageMappingFormat::Create(const VOQUnicodeString& unit) {
  return new VOQETrnImageMappingFormat(unit);
}

VOQUnicodeString VOQETrnImageMappingFormat::FormatLength(VOQIZvrParm* parameter) {
  VOQIValue_var value = parameter ? parameter->GetValue() : nullptr;
  if (!value) {
    __OmyAssertionFailed(kSource, __LINE__);
    return VOQUnicodeString();
  }
  double shown = value->AsReal();
  HRESULT hr = S_OK;
  // A value of 10 in a "FOOT" format becomes about 32.8084 and reads "32.808" before the symbol; a
  // unit matching neither name skips the conversion and leaves hr at S_OK.
  if (unit_ == "METER") hr = VOQTrnImageMappingServices::ConvertToMKSValue(unit_, shown, shown);
  else if (unit_ == "FOOT") hr = VOQTrnImageMappingServices::ConvertMKSValueToUnit(unit_, shown, shown);
  if (FAILED(hr)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return VOQUnicodeString();
  }
  VOQUnicodeString text;
  text.BuildFromNum(shown, "%.3f");
  if (VOQIZvrUnit_var unit = VOQParmDictionary::FindUnit(VOQString(unit_.str()))) text += unit->GetSymbol();
  else __OmyAssertionFailed(kSource, __LINE__);
  return text;
}
