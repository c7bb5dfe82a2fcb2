/*
 * Decides which points a distance analysis measures, by testing each against closed bodies
 * prepared beforehand. AddWorkingZones must run before the first Accept, since an empty body list
 * refuses every point. Both calls use the same factory and topological data, which the filter
 * keeps as plain pointers and does not delete.
 */
#include "VOQTrnDistPointFilter.h"

#include "VOQCivilTopoServices.h"
#include "VOQGeoFactory.h"
#include "VOQTrnFeatureServices.h"

VOQTrnDistPointFilter::VOQTrnDistPointFilter(VOQGeoFactory* factory, VOQTopData* topData)
    : factory_(factory), topData_(topData) {}

VOQTrnDistPointFilter::~VOQTrnDistPointFilter() {
  for (VOQGeometry* geometry : made_)
    if (geometry && geometry->GetFactory()) geometry->GetFactory()->Remove(geometry, 0);
}

void VOQTrnDistPointFilter::AddWorkingZones(const VOQListValVOQISpecObject_var& zones) {
  // A zone without closed domain gives no body; the build refuses such zones beforehand.
  VOQTrnFeatureServices::GetClosedBodiesFromSpecObjects(factory_, topData_, zones, made_, bodies_);
}

bool VOQTrnDistPointFilter::Accept(const double* point) {
  // Counted before the test, so refused points count too: three points with one accepted give 3
  // and 1.
  ++nbTested_;
  const VOQMathPoint p = point ? VOQMathPoint(point) : VOQMathPoint();
  for (VOQBody* body : bodies_) {
    // The answer is the modeler's 16-bit position code.
    const auto answer = static_cast<unsigned short>(VOQCivilTopoServices::PointInBody(factory_, topData_, p, body));
    if (answer == VOQCivilTopoServices::PointInBodyInside || answer == VOQCivilTopoServices::PointInBodyUndetermined) {
      ++nbAccepted_;
      return true;
    }
  }
  return false;
}
