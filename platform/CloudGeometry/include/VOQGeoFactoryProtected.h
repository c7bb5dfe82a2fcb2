#pragma once
// The protected side of a geometric factory: it makes cloud bodies and their cells. Every
// factory of the stand-in is one; GetFactoryProtectedInterface gives it from the public side.
//
// Creation answers the new geometry, not counted: a body belongs to the factory until
// VOQGeoFactory::Remove, a cell to the body it is made in. A cell is made in the body but not
// listed: the caller fills it, completes it and adds it (VOQCldBody::AddCell). Each creation
// answers null for a null body, when memory is exhausted, or when its fault point
// ("VOQGeoFactoryProtected::CreateCldBody", "...::CreateCldCloud", "...::CreateCldScan",
// "...::CreateCldPolygon", "...::CreateCldVectors", "...::CreateCldSetOfScans",
// "...::CreateCldSetOfPointsD") is armed.
#include <cstddef>

#include "VOQCldBody.h"
#include "VOQCldCloud.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfPointsD.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldVectors.h"
#include "VOQGeoFactory.h"

class VOQGeoFactoryProtected : public VOQGeoFactory {
  VOQDeclareClass
 public:
  // A new factory with one reference (the caller's), or null when memory is exhausted.
  static VOQGeoFactoryProtected* CreateFactory();
  // The protected side of `factory` (the same object, no reference added); null for null and
  // when the fault point "VOQGeoFactoryProtected::GetFactoryProtectedInterface" is armed.
  static VOQGeoFactoryProtected* GetFactoryProtectedInterface(VOQGeoFactory* factory);

  // A new empty body. Made "from" an entity (a geometry), it goes into the entity's factory
  // when the entity has one (so a body made from another is in the same factory), and
  // copies nothing from it.
  VOQCldBody* CreateCldBody(VOQGeometry* from = nullptr);
  // A new empty body in the set's factory that keeps `points` as its point store
  // (VOQCldBody::GetPointStore, a reference held): no cell is made or listed for it. Null for
  // a null set, besides the cases above.
  VOQCldBody* CreateCldBody(VOQCldSetOfPointsD* points);
  // Made from nothing: CreateCldBody() (a null pointer names no set of points).
  VOQCldBody* CreateCldBody(std::nullptr_t) { return CreateCldBody(static_cast<VOQGeometry*>(nullptr)); }
  // A new empty set of points for this factory, with one reference, the caller's.
  VOQCldSetOfPointsD* CreateCldSetOfPointsD();
  VOQCldCloud* CreateCldCloud(VOQCldBody* body);
  VOQCldScan* CreateCldScan(VOQCldBody* body);
  VOQCldPolygon* CreateCldPolygon(VOQCldBody* body);
  VOQCldVectors* CreateCldVectors(VOQCldBody* body);
  VOQCldSetOfScans* CreateCldSetOfScans(VOQCldBody* body);

  // The model scale: the length of one model unit in metres, 0.001 (the millimetre), for
  // every factory of the stand-in. A length of u metres is u / GetModelScale() model units.
  double GetModelScale() const { return kModelUnitInMetres; }

 private:
  static constexpr double kModelUnitInMetres = 0.001;
  VOQGeoFactoryProtected() = default;
  template <class Cell>
  Cell* MakeCell(VOQCldBody* body, const char* faultPoint);
};
VOQDeclareHandle(VOQGeoFactoryProtected);
