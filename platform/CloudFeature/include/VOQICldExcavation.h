#pragma once
// The excavation feature of the cloud editor (late type "CldExcavation"): a terrain cloud, a
// closed curve, a height and a slope (each as a knowledge parameter, or as a plain value
// while the feature has no parameter), a tolerance and an evaluation mode. Lengths in
// millimetres.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQVar.h"

class VOQICldExcavation : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldExcavation)
 public:
  virtual HRESULT SetCloud(const VOQISpecObject_var& cloud) = 0;
  virtual HRESULT GetCloud(VOQISpecObject_var& cloud) = 0;
  virtual HRESULT SetCurve(const VOQISpecObject_var& curve) = 0;
  virtual HRESULT GetCurve(VOQISpecObject_var& curve) = 0;
  virtual HRESULT SetHeightParm(VOQIZvrParm_var parm) = 0;
  virtual HRESULT SetHeight(double height) = 0;
  virtual HRESULT GetHeightParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetHeight(double& height) = 0;
  virtual HRESULT SetSlopeParm(VOQIZvrParm_var parm) = 0;
  virtual HRESULT SetSlope(double slope) = 0;
  virtual HRESULT GetSlopeParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetSlope(double& slope) = 0;
  virtual HRESULT SetTolerance(double tolerance) = 0;
  virtual HRESULT GetTolerance(double& tolerance) = 0;
  virtual HRESULT SetEvaluationMode(int mode) = 0;
  virtual HRESULT GetEvaluationMode(int& mode) = 0;
  // Makes the height and slope parameters of a new feature.
  virtual HRESULT CreateParameters() = 0;
};
VOQDeclareHandle(VOQICldExcavation);
inline constexpr IID IID_VOQICldExcavation = VOQICldExcavation::ClassId();
