/*
 * Reduces an array of distances to their count, extremes, mean and deviation; null or empty input
 * leaves the reset state.
 */
#include "VOQCldDistAnalysisRes.h"

#include <algorithm>
#include <cmath>

void VOQCldDistAnalysisRes::Init() { *this = VOQCldDistAnalysisRes(); }

void VOQCldDistAnalysisRes::SetFromDistances(const double* distances, int count) {
  // Init() resets the whole object, so the candidate count is carried across it.
  const int candidates = nbCandidates_;
  Init();
  nbCandidates_ = candidates;
  if (!distances || count <= 0) return;
  double sum = 0.0, low = distances[0], high = distances[0];
  for (int i = 0; i < count; ++i) {
    sum += distances[i];
    low = std::min(low, distances[i]);
    high = std::max(high, distances[i]);
  }
  const double mean = sum / count;
  double squares = 0.0;
  for (int i = 0; i < count; ++i) squares += (distances[i] - mean) * (distances[i] - mean);
  nbPoints_ = count;
  minimum_ = low;
  maximum_ = high;
  mean_ = mean;
  // Divides by count: distances 1 and 3 give mean 2, deviation 1.
  deviation_ = std::sqrt(squares / count);
}
