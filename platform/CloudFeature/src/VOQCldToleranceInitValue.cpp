/*
 * Builds dialog parameters that carry an initial value, a range and a step, and passes model-scale
 * reads and writes on to VOQExtremeScaleServices. The four creation methods differ only in the
 * parameter type they hand to WithManip, which does all the work. Each takes its four values in
 * the order initial, minimum, maximum, step.
 */
#include "VOQCldToleranceInitValue.h"

#include "VOQExtremeScaleServices.h"
#include "VOQZvrParmBase.h"

namespace {

// The stored values come in model units; the factory takes SI values.
VOQIZvrParm_var WithManip(const VOQIZvrParmFactory_var& factory, VOQZvr::ParmType type, const VOQUnicodeString& title,
                          const double values[4], int option1, int option2) {
  if (!factory || !values) return nullptr;
  // Only the initial value is converted: with 1000 stored units per SI unit, a stored 25 becomes
  // 0.025.
  double si = values[0] / VOQZvrParmBase::StoredPerSI(type);
  VOQIZvrParm_var parm;
  switch (type) {
    case VOQZvr::Length: parm = factory->CreateLength(title, si); break;
    case VOQZvr::Angle: parm = factory->CreateAngle(title, si); break;
    // Integers bypass the conversion and use the raw initial value.
    case VOQZvr::Integer: parm = factory->CreateInteger(title, static_cast<int>(values[0])); break;
    default: parm = factory->CreateReal(title, si); break;
  }
  if (!parm) return nullptr;
  parm->SetTitle(title);
  parm->SetOptions(option1, option2);
  VOQIZvrParmManipulator_var manipulator = factory->CreateParmManipulator();
  // Without a manipulator the parameter is still returned, just with no range or step.
  if (manipulator) {
    // The bounds and the step are passed on as given, not divided like the initial value.
    manipulator->SetRange(values[1], 1, values[2], 1);
    manipulator->SetStep(values[3]);
    parm->SetManipulator(manipulator);
  }
  return parm;
}

}  // namespace

double VOQCldToleranceInitValue::Scale(const VOQISpecObject_var& feature) {
  return VOQExtremeScaleServices::GetModelScale(feature);
}

HRESULT VOQCldToleranceInitValue::SetScale(const VOQISpecObject_var& feature, double scale) {
  return VOQExtremeScaleServices::SetModelScale(feature, scale);
}

VOQIZvrParm_var VOQCldToleranceInitValue::CreateZvrLengthWithManip(const VOQIZvrParmFactory_var& factory,
                                                                   const VOQUnicodeString& title,
                                                                   const double values[4], int option1, int option2) {
  return WithManip(factory, VOQZvr::Length, title, values, option1, option2);
}

VOQIZvrParm_var VOQCldToleranceInitValue::CreateZvrRealWithManip(const VOQIZvrParmFactory_var& factory,
                                                                 const VOQUnicodeString& title, const double values[4],
                                                                 int option1, int option2) {
  return WithManip(factory, VOQZvr::Real, title, values, option1, option2);
}

VOQIZvrParm_var VOQCldToleranceInitValue::CreateZvrIntegerWithManip(const VOQIZvrParmFactory_var& factory,
                                                                    const VOQUnicodeString& title, const int values[4],
                                                                    int option1, int option2) {
  // Checked here because the array is read before WithManip can test it.
  if (!values) return nullptr;
  // Widening lets integers share WithManip; a 32-bit int survives the trip through double exactly,
  // so {10, 0, 100, 5} starts at 10, ranges from 0 to 100 and steps by 5.
  const double asDoubles[4] = {double(values[0]), double(values[1]), double(values[2]), double(values[3])};
  return WithManip(factory, VOQZvr::Integer, title, asDoubles, option1, option2);
}

VOQIZvrParm_var VOQCldToleranceInitValue::CreateZvrAngleWithManip(const VOQIZvrParmFactory_var& factory,
                                                                  const VOQUnicodeString& title,
                                                                  const double values[4], int option1, int option2) {
  return WithManip(factory, VOQZvr::Angle, title, values, option1, option2);
}
