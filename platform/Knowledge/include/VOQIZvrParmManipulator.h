#pragma once
// The manipulator of a knowledge parameter: the bounds and the step that the host's dialogs
// offer, in the parameter's stored units (millimetres, degrees). A bound flag of 1 marks a
// bound that the dialog enforces; valuating the parameter never checks the bounds.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIZvrParmManipulator : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZvrParmManipulator)
 public:
  virtual HRESULT SetRange(double lower, int lowerFlag, double upper, int upperFlag) = 0;
  // E_FAIL (outputs untouched) when no range was set.
  virtual HRESULT GetRange(double& lower, int& lowerFlag, double& upper, int& upperFlag) = 0;
  virtual HRESULT SetStep(double step) = 0;
  // E_FAIL (output untouched) when no step was set.
  virtual HRESULT GetStep(double& step) = 0;
};
VOQDeclareHandle(VOQIZvrParmManipulator);
