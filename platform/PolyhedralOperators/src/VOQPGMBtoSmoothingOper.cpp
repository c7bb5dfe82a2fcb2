/*
 * Smooths a polyline by repeatedly pulling each point towards the mean of its neighbours, while
 * keeping it within a tolerance of its input position. The setters check and store the settings,
 * and Run reads them, so they must be called first. Run always restarts from the untouched input,
 * then measures the largest deviation and writes the points to a scan in a new body.
 */
#include "VOQPGMBtoSmoothingOper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "VOQGeoFactoryProtected.h"

VOQPGMBtoSmoothingOper::VOQPGMBtoSmoothingOper(VOQGeoFactory* factory, std::vector<std::array<double, 3>> points)
    : factory_(factory), input_(std::move(points)), weight_(input_.size(), 0.0) {}

HRESULT VOQPGMBtoSmoothingOper::SetTolerance(double tolerance, int type) {
  if (!std::isfinite(tolerance) || tolerance < 0.0 || type != 0) return E_INVALIDARG;
  tolerance_ = tolerance;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::SetContinuity(int continuity) { return continuity == 0 ? S_OK : E_INVALIDARG; }

HRESULT VOQPGMBtoSmoothingOper::SetNeighbourhood(int halfWidth) {
  if (halfWidth < 1) return E_INVALIDARG;
  halfWidth_ = halfWidth;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::SetIterations(int maximum, int minimum) {
  if (maximum < 0 || minimum < 0) return E_INVALIDARG;
  maxSteps_ = maximum;
  minSteps_ = minimum;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::SetPointConstraint(int point, int order, int tangent, double weight, int curvature,
                                                   double tangentWeight) {
  // Written as a negated range test so that a NaN weight is refused too.
  if (point < 1 || point > static_cast<int>(input_.size()) || order != 0 || tangent != 0 || curvature != 0 ||
      !(weight >= 0.0 && weight <= 1.0) || tangentWeight != 0.0)
    return E_INVALIDARG;
  weight_[static_cast<std::size_t>(point - 1)] = weight;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::SetFixedEnds(bool fixed) {
  fixedEnds_ = fixed;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::SetRelaxation(double stopPercent, double factor, int weighting,
                                              bool shrinkCompensation) {
  if (!std::isfinite(stopPercent) || stopPercent < 0.0 || !(factor > 0.0 && factor <= 1.0) || weighting != 0 ||
      shrinkCompensation)
    return E_INVALIDARG;
  stopPercent_ = stopPercent;
  factor_ = factor;
  return S_OK;
}

HRESULT VOQPGMBtoSmoothingOper::Run() {
  const std::size_t n = input_.size();
  std::vector<double> share(n);
  // A weight of 1 pins the point, and a weight of 0 lets it take the full factor.
  for (std::size_t i = 0; i < n; ++i) share[i] = factor_ * (1.0 - weight_[i]);
  if (fixedEnds_) share.front() = share.back() = 0.0;

  // Each step reads only p and writes only q, so the result does not depend on the order in which
  // points are visited.
  std::vector<std::array<double, 3>> p = input_, q(n);
  const double stop = stopPercent_ / 100.0 * tolerance_;
  for (int step = 1; tolerance_ > 0.0 && step <= maxSteps_; ++step) {
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      q[i] = p[i];
      // The window shrinks near the ends to stay symmetric; the end points get m = 0 and do not
      // move.
      const std::size_t m = std::min({static_cast<std::size_t>(halfWidth_), i, n - 1 - i});
      if (m == 0 || share[i] == 0.0) continue;
      std::array<double, 3> mean{0.0, 0.0, 0.0};
      for (std::size_t j = 1; j <= m; ++j)
        for (int c = 0; c < 3; ++c) mean[c] += p[i - j][c] + p[i + j][c];
      std::array<double, 3> move{};
      // With points (0,0,0), (1,1,0), (2,0,0), half-width 1 and share 0.5, the middle one goes to
      // y = 0.5. At tolerance 0.2 it is 0.5 off, so it is scaled back to y = 0.8.
      for (int c = 0; c < 3; ++c) q[i][c] = p[i][c] + share[i] * (mean[c] / (2.0 * m) - p[i][c]);
      // Back into the ball around the input position.
      double off = 0.0;
      for (int c = 0; c < 3; ++c) off += (q[i][c] - input_[i][c]) * (q[i][c] - input_[i][c]);
      off = std::sqrt(off);
      if (off > tolerance_)
        for (int c = 0; c < 3; ++c) q[i][c] = input_[i][c] + (q[i][c] - input_[i][c]) * (tolerance_ / off);
      for (int c = 0; c < 3; ++c) move[c] = q[i][c] - p[i][c];
      largest = std::max(largest, std::sqrt(move[0] * move[0] + move[1] * move[1] + move[2] * move[2]));
    }
    std::swap(p, q);
    // The minimum only delays this early stop; the maximum still ends the loop when it is the
    // smaller of the two.
    if (step >= minSteps_ && largest <= stop) break;
  }

  deviation_ = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double off = 0.0;
    for (int c = 0; c < 3; ++c) off += (p[i][c] - input_[i][c]) * (p[i][c] - input_[i][c]);
    deviation_ = std::max(deviation_, std::sqrt(off));
  }

  auto* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_);
  VOQCldBody* body = factory ? factory->CreateCldBody() : nullptr;
  VOQCldScan* scan = body ? factory->CreateCldScan(body) : nullptr;
  if (!scan) {
    // A body without its scan is of no use, so it is taken out of the factory again.
    if (body) factory->Remove(body);
    return E_OUTOFMEMORY;
  }
  for (const auto& point : p) scan->AddPoint(point[0], point[1], point[2]);
  scan->Complete();
  body->AddCell(scan);
  body->Complete();
  result_ = body;
  return S_OK;
}
