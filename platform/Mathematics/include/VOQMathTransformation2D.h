#pragma once
// An affine transformation of a plane: p -> M p + T, M a 2x2 matrix (row-major), T a
// translation in millimetres. Rotations and translations compose with operator*: (a * b)
// applies b first, then a.
#include "VOQMathPoint2D.h"
#include "VOQMathVector2D.h"
#include "VOQTypes.h"

class VOQMathTransformation2D {
 public:
  // The identity.
  VOQMathTransformation2D();
  VOQMathTransformation2D(const double matrix[4], const VOQMathVector2D& translation);

  static VOQMathTransformation2D Translation(const VOQMathVector2D& t);
  // Rotation by `angle` radians about `center`, counter-clockwise (from +x towards +y).
  // E_INVALIDARG in *status (the identity answered) when the angle or the centre is not
  // finite.
  static VOQMathTransformation2D Rotation(const VOQMathPoint2D& center, double angle, HRESULT* status = nullptr);

  VOQMathPoint2D operator*(const VOQMathPoint2D& p) const;
  // Vectors are transformed by the matrix alone.
  VOQMathVector2D operator*(const VOQMathVector2D& v) const;
  VOQMathTransformation2D operator*(const VOQMathTransformation2D& o) const;

  // The inverse transformation; E_FAIL (the identity answered) when M is singular.
  HRESULT GetInverse(VOQMathTransformation2D& inverse) const;
  double GetDeterminant() const { return m_[0] * m_[3] - m_[1] * m_[2]; }
  // Row-major coefficients of M and the translation.
  void GetCoef(double matrix[4], VOQMathVector2D& translation) const;
  bool IsIdentity() const;

 private:
  double m_[4];
  VOQMathVector2D t_;
};
