#pragma once
// The knowledge parameter factory of a feature container (a platform extension of
// "VOQFeatCont"): new parameters belong to the container. Values in SI base units (metres,
// radians). Each answers null when memory is exhausted or the fault point
// "VOQIZvrParmFactory::Create" is armed.
#include "VOQBaseUnknown.h"
#include "VOQIZvrParm.h"
#include "VOQIZvrParmManipulator.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIZvrParmFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZvrParmFactory)
 public:
  virtual VOQIZvrParm_var CreateLength(const VOQUnicodeString& name, double value) = 0;
  virtual VOQIZvrParm_var CreateReal(const VOQUnicodeString& name, double value) = 0;
  virtual VOQIZvrParm_var CreateInteger(const VOQUnicodeString& name, int value) = 0;
  virtual VOQIZvrParm_var CreateAngle(const VOQUnicodeString& name, double value) = 0;
  virtual VOQIZvrParm_var CreateBoolean(const VOQUnicodeString& name, bool value) = 0;
  // A manipulator without range or step.
  virtual VOQIZvrParmManipulator_var CreateParmManipulator() = 0;
};
VOQDeclareHandle(VOQIZvrParmFactory);
