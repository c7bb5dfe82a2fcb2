/*
 * Creates bodies, point sets and cells and hands them to their holders: a body to its factory, a
 * cell to the body it is made in, a point set to the caller. These creations pass a named fault
 * point, and a hit returns null, so callers must be ready for null.
 */
#include "VOQGeoFactoryProtected.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQGeoFactoryProtected, TypeOfClass_Implementation, VOQGeoFactory, "")

VOQGeoFactoryProtected* VOQGeoFactoryProtected::CreateFactory() { return new VOQGeoFactoryProtected(); }

VOQGeoFactoryProtected* VOQGeoFactoryProtected::GetFactoryProtectedInterface(VOQGeoFactory* factory) {
  if (VOQFaultPoints::Hit("VOQGeoFactoryProtected::GetFactoryProtectedInterface")) return nullptr;
  // The cast gives null both for a null factory and for one that is not of this class.
  return dynamic_cast<VOQGeoFactoryProtected*>(factory);
}

VOQCldBody* VOQGeoFactoryProtected::CreateCldBody(VOQGeometry* from) {
  if (VOQFaultPoints::Hit("VOQGeoFactoryProtected::CreateCldBody")) return nullptr;
  // A body made from a geometry goes into that geometry's factory, which need not be this one.
  VOQGeoFactory* factory = (from && from->GetFactory()) ? from->GetFactory() : this;
  auto* body = new VOQCldBody(factory);
  if (!body) return nullptr;
  factory->Adopt(body);
  return body;
}

VOQCldBody* VOQGeoFactoryProtected::CreateCldBody(VOQCldSetOfPointsD* points) {
  if (!points) return nullptr;
  // The cast selects the overload for VOQGeometry; without it the call would choose this same
  // function and recurse without end.
  VOQCldBody* body = CreateCldBody(static_cast<VOQGeometry*>(points));
  if (!body) return nullptr;
  // The body holds its own reference on the points; the caller's reference is not used up.
  points->AddRef();
  body->store_ = points;
  return body;
}

VOQCldSetOfPointsD* VOQGeoFactoryProtected::CreateCldSetOfPointsD() {
  if (VOQFaultPoints::Hit("VOQGeoFactoryProtected::CreateCldSetOfPointsD")) return nullptr;
  // Unlike a body, the set is not adopted, so the factory's list does not hold it.
  return new VOQCldSetOfPointsD(this);
}

template <class Cell>
Cell* VOQGeoFactoryProtected::MakeCell(VOQCldBody* body, const char* faultPoint) {
  // A cell cannot be made without a body. Own is called here, but AddCell is left to the caller,
  // as CopyBody does.
  if (!body || VOQFaultPoints::Hit(faultPoint)) return nullptr;
  auto* cell = new Cell(body);
  if (cell) body->Own(cell);
  return cell;
}

VOQCldCloud* VOQGeoFactoryProtected::CreateCldCloud(VOQCldBody* body) {
  return MakeCell<VOQCldCloud>(body, "VOQGeoFactoryProtected::CreateCldCloud");
}
VOQCldScan* VOQGeoFactoryProtected::CreateCldScan(VOQCldBody* body) {
  return MakeCell<VOQCldScan>(body, "VOQGeoFactoryProtected::CreateCldScan");
}
VOQCldPolygon* VOQGeoFactoryProtected::CreateCldPolygon(VOQCldBody* body) {
  return MakeCell<VOQCldPolygon>(body, "VOQGeoFactoryProtected::CreateCldPolygon");
}
VOQCldVectors* VOQGeoFactoryProtected::CreateCldVectors(VOQCldBody* body) {
  return MakeCell<VOQCldVectors>(body, "VOQGeoFactoryProtected::CreateCldVectors");
}
VOQCldSetOfScans* VOQGeoFactoryProtected::CreateCldSetOfScans(VOQCldBody* body) {
  return MakeCell<VOQCldSetOfScans>(body, "VOQGeoFactoryProtected::CreateCldSetOfScans");
}
