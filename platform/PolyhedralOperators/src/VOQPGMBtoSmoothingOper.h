/*
 * Holds the input points, the settings and the last result of the smoother. The setters fill the
 * settings, Run turns them and the input into a new body, and GetResult and GetMaxDeviation report
 * on it afterwards. Before a successful Run the result is null.
 */
#pragma once
// The polyline smoother behind VOQIPGMBtoSmoothingOper (see there for the contract).
#include <array>
#include <vector>

#include "VOQGeoFactory.h"
#include "VOQIPGMBtoSmoothingOper.h"

class VOQPGMBtoSmoothingOper : public VOQIPGMBtoSmoothingOper {
 public:
  VOQPGMBtoSmoothingOper(VOQGeoFactory* factory, std::vector<std::array<double, 3>> points);

  HRESULT SetTolerance(double tolerance, int type) override;
  HRESULT SetContinuity(int continuity) override;
  HRESULT SetNeighbourhood(int halfWidth) override;
  HRESULT SetIterations(int maximum, int minimum) override;
  HRESULT SetPointConstraint(int point, int order, int tangent, double weight, int curvature,
                             double tangentWeight) override;
  HRESULT SetFixedEnds(bool fixed) override;
  HRESULT SetRelaxation(double stopPercent, double factor, int weighting, bool shrinkCompensation) override;

  HRESULT Run() override;
  VOQCldBody* GetResult() const override { return result_; }
  double GetMaxDeviation() const override { return deviation_; }

 private:
  VOQGeoFactory_var factory_;
  std::vector<std::array<double, 3>> input_;
  std::vector<double> weight_;  // per point: the share of each move it refuses
  // Radius of the ball each point may move in; at the initial 0, Run makes no steps and outputs
  // the input points.
  double tolerance_ = 0.0;
  int halfWidth_ = 1;
  int maxSteps_ = 10, minSteps_ = 0;
  bool fixedEnds_ = false;
  // The stop limit is a percentage of the tolerance: 1 with tolerance 0.2 stops at moves of 0.002.
  double stopPercent_ = 1.0, factor_ = 0.5;
  VOQCldBody* result_ = nullptr;  // not counted: the factory holds it
  double deviation_ = 0.0;
};
