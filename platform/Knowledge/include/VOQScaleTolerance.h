#pragma once
// The tolerances of a model at its scale, as the knowledge scale services give them
// (VOQIScalesServices::GetTolerance). A value type.
class VOQScaleTolerance {
 public:
  // At the standard scale: 0.001 mm and 1e-4 radians.
  static constexpr double kStandardLength = 0.001;
  static constexpr double kAngular = 1.0e-4;

  constexpr explicit VOQScaleTolerance(double scale = 1.0) : length_(kStandardLength * scale) {}

  // Millimetres: two positions closer than this are one. 0.001 mm times the model's scale.
  constexpr double GetLengthTolerance() const { return length_; }
  // Radians: a rotation by no more than this is no rotation. The same at every scale.
  constexpr double GetAngularTolerance() const { return kAngular; }

 private:
  double length_;
};
