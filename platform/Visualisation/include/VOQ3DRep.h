#pragma once
// The base of the representations placed in model space: bags (VOQ3DBagRep), custom
// representations (VOQ3DCustomRep) and 2D-to-3D placements (VOQ2DTo3DRep). Each may carry a
// bounding element, a sphere that holds what it draws (none until given).
#include "VOQ3DBoundingSphere.h"
#include "VOQRep.h"

class VOQ3DRep : public VOQRep {
  VOQDeclareClass
 public:
  int GetDimension() const override { return 3; }

  void SetBoundingElement(const VOQ3DBoundingSphere& sphere) {
    sphere_ = sphere;
    hasSphere_ = true;
  }
  // The sphere given, or an empty one (IsEmpty) when none was.
  const VOQ3DBoundingSphere& GetBoundingElement() const { return sphere_; }
  bool HasBoundingElement() const { return hasSphere_; }

  // Also moves the bounding element.
  HRESULT TakeContent(VOQRep& from) override;

 protected:
  VOQ3DRep() = default;
  ~VOQ3DRep() override = default;

 private:
  VOQ3DBoundingSphere sphere_;
  bool hasSphere_ = false;
};
