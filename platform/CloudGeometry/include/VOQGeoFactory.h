#pragma once
// A geometric factory: the container of the geometry of one model. It holds one reference on
// every body made in it (cloud bodies and topological bodies) until the body is removed or
// the factory goes; cells belong to the body they were made in. Its protected side
// (VOQGeoFactoryProtected) makes cloud bodies and cells.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQGeometry.h"
#include "VOQVar.h"

class VOQGeoFactory : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // Removes a geometry from the model. A body leaves the factory, which releases its
  // reference (the body is destroyed unless someone else holds it) and it answers null to
  // GetFactory from then on. A cell leaves the cell list of the body it was made in (it
  // lives on until that body goes). `flag` 0 or 1 tells the host's undo journal how to
  // record the removal; the stand-in keeps no journal and removes alike.
  // S_OK when removed; S_FALSE when the geometry is not in this factory; E_INVALIDARG for null.
  HRESULT Remove(VOQGeometry* geometry, int flag = 0);

  int GetNbGeometries() const { return static_cast<int>(geometries_.size()); }
  // The bodies of the factory, in the order they were made.
  void GetGeometries(VOQListPtrVOQGeometry& geometries) const;
  bool Contains(const VOQGeometry* geometry) const;

  // For the makers of bodies (the cloud and topological modelers): enters a new body made
  // for this factory, taking over the creator's reference. E_INVALIDARG for null or a body
  // made for another factory; S_FALSE when it is already in.
  HRESULT Adopt(VOQGeometry* geometry);

  // Point identifiers are unique within a factory: n new consecutive identifiers, answering
  // the first one (identifiers start at 1), or 0 when n < 1 or the identifiers are exhausted.
  int NewPointIdentifiers(int n);

 protected:
  VOQGeoFactory();
  ~VOQGeoFactory() override;

 private:
  std::vector<VOQGeometry*> geometries_;
  long long nextPointId_ = 1;
};
VOQDeclareHandle(VOQGeoFactory);
