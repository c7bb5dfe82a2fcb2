#pragma once
// A direction of the shape-design modeler: a vector given by three components. Directions
// are features (spec objects of late type "GSMDirection", catalog "VOQGSMShapeDesign.feat"),
// so a feature attribute can hold one; the feature answers this interface through a platform
// extension that keeps the components in the feature's attributes.
//
// A new direction has no components: GetComponents fails and IsValid answers 0 until
// SetComponents is called.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIGSMDirection : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGSMDirection)
 public:
  // Components along the model axes; only the line and the sense count, not the length.
  // S_OK; E_FAIL when the feature's attributes cannot be written.
  virtual HRESULT SetComponents(double x, double y, double z) = 0;
  // S_OK and the three components; E_FAIL (outputs untouched) when the direction has none,
  // or when the fault point "VOQIGSMDirection::GetComponents" is armed.
  virtual HRESULT GetComponents(double& x, double& y, double& z) = 0;
  // 1 when the direction has components, all finite and not all zero; else 0.
  virtual int IsValid() = 0;
};
VOQDeclareHandle(VOQIGSMDirection);
inline constexpr IID IID_VOQIGSMDirection = VOQIGSMDirection::ClassId();
