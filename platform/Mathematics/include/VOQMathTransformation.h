#pragma once
// An affine transformation of the model space: p -> M p + T, M a 3x3 matrix (row-major),
// T a translation in millimetres. Rotations, translations and uniform scalings compose
// with operator*: (a * b) applies b first, then a.
#include "VOQMathLine.h"
#include "VOQMathPoint.h"
#include "VOQMathVector.h"
#include "VOQTypes.h"

class VOQMathTransformation {
 public:
  // The identity.
  VOQMathTransformation();
  VOQMathTransformation(const double matrix[9], const VOQMathVector& translation);

  static VOQMathTransformation Translation(const VOQMathVector& t);
  // Rotation by `angle` radians about `axis`, counter-clockwise seen from the tip of the
  // axis direction (right-hand rule). E_INVALIDARG in *status (the identity answered) when
  // the axis direction is null or not finite.
  static VOQMathTransformation Rotation(const VOQMathLine& axis, double angle, HRESULT* status = nullptr);
  // Scaling by `factor` about `center`.
  static VOQMathTransformation Scaling(const VOQMathPoint& center, double factor);

  VOQMathPoint operator*(const VOQMathPoint& p) const;
  // Vectors are transformed by the matrix alone.
  VOQMathVector operator*(const VOQMathVector& v) const;
  VOQMathTransformation operator*(const VOQMathTransformation& o) const;

  // The inverse transformation; E_FAIL (the identity answered) when M is singular.
  HRESULT GetInverse(VOQMathTransformation& inverse) const;
  double GetDeterminant() const;
  // Row-major coefficients of M and the translation.
  void GetCoef(double matrix[9], VOQMathVector& translation) const;
  bool IsIdentity() const;

 private:
  double m_[9];
  VOQMathVector t_;
};
