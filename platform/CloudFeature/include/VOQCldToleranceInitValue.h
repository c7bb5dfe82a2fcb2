#pragma once
// Default tolerances of cloud features and the creation of their knowledge parameters.
//
// The Create...WithManip functions make a parameter with the factory, named and titled
// `title`, valued values[0] and given a manipulator with the range values[1] .. values[2]
// (both bounds in force) and the step values[3]; the four values are in the parameter's
// stored units (millimetres for lengths, degrees for angles). The two option integers
// (editing options of the host's dialogs) are kept by the parameter and answered by
// VOQIZvrParm::GetOptions; the stand-in gives them no meaning of its own. Null when the
// factory is null or makes nothing.
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQIZvrParmFactory.h"
#include "VOQString.h"

class VOQCldToleranceInitValue {
 public:
  // The tolerance scale of the feature's model (VOQExtremeScaleServices::GetModelScale): 1
  // for a standard model and for a feature without document.
  static double Scale(const VOQISpecObject_var& feature);
  // Sets the scale of the feature's model (tests and the host's model settings). E_FAIL
  // when the feature has no document or the scale is not positive.
  static HRESULT SetScale(const VOQISpecObject_var& feature, double scale);

  static VOQIZvrParm_var CreateZvrLengthWithManip(const VOQIZvrParmFactory_var& factory, const VOQUnicodeString& title,
                                                  const double values[4], int option1, int option2);
  static VOQIZvrParm_var CreateZvrRealWithManip(const VOQIZvrParmFactory_var& factory, const VOQUnicodeString& title,
                                                const double values[4], int option1, int option2);
  static VOQIZvrParm_var CreateZvrIntegerWithManip(const VOQIZvrParmFactory_var& factory, const VOQUnicodeString& title,
                                                   const int values[4], int option1, int option2);
  static VOQIZvrParm_var CreateZvrAngleWithManip(const VOQIZvrParmFactory_var& factory, const VOQUnicodeString& title,
                                                 const double values[4], int option1, int option2);
};
