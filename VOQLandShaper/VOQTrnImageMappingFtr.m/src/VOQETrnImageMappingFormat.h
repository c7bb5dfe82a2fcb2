#pragma once
// The display format of an image's corner parameters: VOQIParmFormat through a tie over this
// class, an event subscriber that the image mapping makes for each corner parameter
// (kind 1: the object model never makes one), in metres or in feet.
#include "VOQEventSubscriber.h"
#include "VOQIParmFormat.h"
#include "VOQIZvrParm.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingFormat : public VOQEventSubscriber {
  VOQDeclareModuleClass(VOQETrnImageMappingFormat)
 public:
  // A format in the unit `unit` ("METER" or "FOOT"), counted for the caller; null when
  // memory is exhausted.
  static VOQETrnImageMappingFormat* Create(const VOQUnicodeString& unit);
  ~VOQETrnImageMappingFormat() override = default;

  // The length value of `parameter` (held in metres) as text: "%.3f" of the value in the
  // format's unit ("METER" unchanged, "FOOT" converted; any other unit unchanged), followed
  // by the unit's symbol from the knowledge dictionary ("m", "ft"), or alone (assertion
  // report) when the dictionary does not know the unit. Empty, with an assertion report, for
  // a null parameter, one that gives no value, or a conversion that fails.
  VOQUnicodeString FormatLength(VOQIZvrParm* parameter);

  const VOQUnicodeString& GetUnitName() const { return unit_; }

 private:
  explicit VOQETrnImageMappingFormat(const VOQUnicodeString& unit) : unit_(unit) {}
  VOQUnicodeString unit_;
};
