#pragma once
// The record of a distance analysis: how many source points were measured and the
// statistics of their distances (millimetres, signed or absolute as the analysis measured
// them). Filled by VOQCldTopDistAnalysisOper::GetResult and kept by the distance-analysis
// feature (VOQICldDistAnalysis::SetResult).
//
// Init() empties the record: no point, every statistic 0. The standard deviation is that of
// the population of measured distances (divided by the count, not count - 1). A record with
// no point keeps the statistics at 0.
class VOQCldDistAnalysisRes {
 public:
  VOQCldDistAnalysisRes() = default;

  void Init();

  // Sets the record from the distances of `count` points; count <= 0 (or a null array)
  // gives the empty record. Cost O(count), two passes so the deviation keeps its precision.
  void SetFromDistances(const double* distances, int count);

  // Number of points measured.
  int GetNbPoints() const { return nbPoints_; }
  double GetMinimum() const { return minimum_; }
  double GetMaximum() const { return maximum_; }
  double GetMean() const { return mean_; }
  double GetStandardDeviation() const { return deviation_; }

  // Number of source points that the operator took into account (after the sampling and the
  // classifier) before the threshold and the orthogonality test: GetNbPoints() <= this.
  int GetNbCandidates() const { return nbCandidates_; }
  void SetNbCandidates(int n) { nbCandidates_ = n < 0 ? 0 : n; }

  friend bool operator==(const VOQCldDistAnalysisRes&, const VOQCldDistAnalysisRes&) = default;

 private:
  int nbPoints_ = 0;
  int nbCandidates_ = 0;
  double minimum_ = 0.0;
  double maximum_ = 0.0;
  double mean_ = 0.0;
  double deviation_ = 0.0;
};
