#pragma once
// The polyline smoother of the polyhedral modeler (made by VOQPGMBtoCreateSmoothingOper,
// counted: the caller releases it).
//
// It smooths the points it was made with by iterated Laplacian steps in which no point
// leaves the ball of the tolerance around its input position: each step moves every free
// point a fraction of the way to the mean of its neighbours along the polyline, then brings
// it back into its ball. The result is a polyline of as many points, in the same order.
//
// Settings (each answers S_OK, or E_INVALIDARG with nothing changed for a value outside the
// range given; the defaults in brackets):
//   SetTolerance(tolerance, type)        the radius of each point's ball, millimetres, >= 0
//                                        [0: nothing moves]; type 0, the distance in space [0].
//   SetContinuity(continuity)            0, the result is the polyline of the smoothed points [0].
//   SetNeighbourhood(halfWidth)          >= 1: the mean is taken over up to halfWidth points
//                                        on each side, as many on both sides (fewer near the
//                                        ends) [1].
//   SetIterations(maximum, minimum)      >= 0: at most `maximum` steps, and the convergence
//                                        test (SetRelaxation) ends them after `minimum` [10, 0].
//   SetPointConstraint(point, order, tangent, weight, curvature, tangentWeight)
//                                        point 1 to n; order 0, a constraint on the position;
//                                        tangent 0 and curvature 0, both free; weight 0 to 1,
//                                        the share of each move that the point refuses (1: it
//                                        stays where it is); tangentWeight 0 (a free tangent
//                                        has none). A later call on the point replaces it.
//   SetFixedEnds(fixed)                  true: the first and last points stay where they
//                                        are, whatever their constraints [false].
//   SetRelaxation(stopPercent, factor, weighting, shrinkCompensation)
//                                        stopPercent >= 0: the steps end once a step moved no
//                                        point farther than this percentage of the tolerance
//                                        [1.0]; factor in (0, 1], the fraction of the way to the
//                                        mean [0.5]; weighting 0, the plain mean of the
//                                        neighbours [0]; shrinkCompensation false [false].
//
// Run: smooths and makes the result, a new cloud body of the operator's factory holding one
// scan of the n smoothed points (completed, listed). S_OK; E_OUTOFMEMORY when the body or the
// scan cannot be made. Each Run makes a new body. Cost O(n * halfWidth * steps).
// GetResult: the body of the last Run (null before one), not counted: it belongs to the
// factory, which keeps it until it is removed (VOQGeoFactory::Remove), after the operator too.
// GetMaxDeviation: the largest distance between an input point and its smoothed point after
// the last Run, millimetres; never above the tolerance; 0 before a Run.
#include "VOQCldBody.h"
#include "VOQPolyRefCounted.h"
#include "VOQTypes.h"

class VOQIPGMBtoSmoothingOper : public VOQPolyRefCounted {
 public:
  virtual HRESULT SetTolerance(double tolerance, int type) = 0;
  virtual HRESULT SetContinuity(int continuity) = 0;
  virtual HRESULT SetNeighbourhood(int halfWidth) = 0;
  virtual HRESULT SetIterations(int maximum, int minimum) = 0;
  virtual HRESULT SetPointConstraint(int point, int order, int tangent, double weight, int curvature,
                                     double tangentWeight) = 0;
  virtual HRESULT SetFixedEnds(bool fixed) = 0;
  virtual HRESULT SetRelaxation(double stopPercent, double factor, int weighting, bool shrinkCompensation) = 0;

  virtual HRESULT Run() = 0;
  virtual VOQCldBody* GetResult() const = 0;
  virtual double GetMaxDeviation() const = 0;
};
