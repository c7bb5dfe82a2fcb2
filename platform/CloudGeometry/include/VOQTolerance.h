#pragma once
// The tolerances of a model's geometry, in millimetres, as a geometric factory answers them
// (VOQCldTolerance::GetTolerance).
class VOQTolerance {
 public:
  constexpr VOQTolerance(double resolution, double tolerance, int errorIndicator = 0)
      : resolution_(resolution), tolerance_(tolerance), error_(errorIndicator) {}

  // The resolution: two positions closer than this are one position.
  constexpr double GetResolutionLength() const { return resolution_; }
  // The computation tolerance: the distance under which the cloud operators take a position
  // as one they already have (a point as a mesh vertex). Never below the resolution.
  constexpr double GetToleranceLength() const { return tolerance_; }
  // The length test of geometric decisions: a length up to this is no length (a move by
  // less is no move). The resolution.
  constexpr double EpsgForLengthTest() const { return resolution_; }
  // The angle test, radians: an angle up to this is no angle. The largest turn that moves no
  // point of the model's extent (10^9 resolutions from the origin: 1 km at the standard
  // scale) by more than the resolution.
  constexpr double EpsgForAngleTest() const { return 1.0e-9; }
  // Positive when the tolerances could not be set for the model (the caller reports it
  // before using them); 0 otherwise.
  constexpr int GetErrorIndicator() const { return error_; }

 private:
  double resolution_;
  double tolerance_;
  int error_;
};
