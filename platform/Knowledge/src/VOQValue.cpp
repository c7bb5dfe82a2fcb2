/*
 * Holds a number or a text with its kind, and converts on reading: the accessors look at the kind
 * first, so a text reads as zero in the numeric ones.
 */
#include "VOQValue.h"

#include <cmath>

VOQImplementClass(VOQValue, TypeOfClass_Implementation, VOQIValue, "")

VOQValue* VOQValue::CreateReal(double value) { return new VOQValue(Real, value, {}); }

VOQValue* VOQValue::CreateInteger(int value) { return new VOQValue(Integer, value, {}); }

VOQValue* VOQValue::CreateBoolean(bool value) { return new VOQValue(Boolean, value ? 1.0 : 0.0, {}); }

VOQValue* VOQValue::CreateText(const VOQUnicodeString& value) { return new VOQValue(Text, 0.0, value); }

double VOQValue::AsReal() const { return kind_ == Text ? 0.0 : number_; }

// Truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
int VOQValue::AsInteger() const { return kind_ == Text ? 0 : static_cast<int>(std::trunc(number_)); }

// For a text, just the exact lower-case "true" counts as true.
bool VOQValue::AsBoolean() const { return kind_ == Text ? text_ == "true" : number_ != 0.0; }

VOQUnicodeString VOQValue::AsString() const {
  switch (kind_) {
    case Text: return text_;
    case Boolean: return number_ != 0.0 ? "true" : "false";
    case Integer: return VOQFormatC("%d", AsInteger());
    // %g keeps six significant digits, so 1234567.0 reads as 1.23457e+06.
    default: return VOQFormatC("%g", number_);
  }
}
