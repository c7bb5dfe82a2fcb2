#pragma once
// The classifier that restricts a distance analysis to its working zones: a point is
// measured when it lies inside the closed body of one of the zones.
//
// Filling (AddWorkingZones): the closed body of every zone that has a closed domain, made by
// VOQTrnFeatureServices::GetClosedBodiesFromSpecObjects; the bodies that it had to create
// are the filter's, and the destructor removes them from their factory (removal mode 0).
//
// Accept(point): counts the point as tested; then, zone body by zone body in order, asks
// VOQCivilTopoServices::PointInBody; the first answer "inside" (2) or "undetermined" (0xFFFF,
// a body that bounds no volume) accepts the point and counts it. No body, or no such answer:
// refused. A null point stands for the origin. Cost: one point-in-body test per zone body
// until one accepts (O(log T) each on a kept index).
//
// Plain class, made and deleted by the distance-analysis build with the ordinary allocator;
// the build deletes it once the operator that uses it is gone.
#include "VOQBody.h"
#include "VOQCldTopDistAnalysisOper.h"
#include "VOQGeometry.h"
#include "VOQISpecObject.h"
#include "VOQList.h"

class VOQGeoFactory;
class VOQTopData;

class VOQTrnDistPointFilter : public VOQCldTopDistAnalysisOper::VOQCldClassifier {
 public:
  VOQTrnDistPointFilter(VOQGeoFactory* factory, VOQTopData* topData);
  bool Accept(const double* point) override;
  ~VOQTrnDistPointFilter() override;
  VOQTrnDistPointFilter(const VOQTrnDistPointFilter&) = delete;
  VOQTrnDistPointFilter& operator=(const VOQTrnDistPointFilter&) = delete;

  void AddWorkingZones(const VOQListValVOQISpecObject_var& zones);

  int GetNbTested() const { return nbTested_; }
  int GetNbAccepted() const { return nbAccepted_; }
  int GetNbZoneBodies() const { return bodies_.Size(); }

 private:
  VOQGeoFactory* factory_;
  VOQTopData* topData_;
  VOQListPtrVOQGeometry made_;  // closed bodies made from the zones; ours to remove
  VOQListPtrVOQBody bodies_;    // the body of each zone, in zone order
  int nbTested_ = 0;
  int nbAccepted_ = 0;
};
