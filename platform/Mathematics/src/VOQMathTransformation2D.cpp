/*
 * Represents an affine map of the plane, p -> M p + T, with the 2 x 2 matrix held row by row in m_
 * and the translation in t_. Points are multiplied and then shifted, while vectors are multiplied
 * only, which lets the other methods carry translations through a matrix. Failures answer the
 * identity with an error code.
 */
#include "VOQMathTransformation2D.h"

#include <algorithm>
#include <cmath>

VOQMathTransformation2D::VOQMathTransformation2D() : m_{1, 0, 0, 1} {}

VOQMathTransformation2D::VOQMathTransformation2D(const double matrix[4], const VOQMathVector2D& translation)
    : t_(translation) {
  std::copy(matrix, matrix + 4, m_);
}

VOQMathTransformation2D VOQMathTransformation2D::Translation(const VOQMathVector2D& t) {
  VOQMathTransformation2D r;
  r.t_ = t;
  return r;
}

VOQMathTransformation2D VOQMathTransformation2D::Rotation(const VOQMathPoint2D& center, double angle,
                                                          HRESULT* status) {
  // The centre is checked too, because it enters the translation and a NaN there would spoil every
  // mapped point.
  if (!std::isfinite(angle) || !std::isfinite(center.GetX()) || !std::isfinite(center.GetY())) {
    if (status) *status = E_INVALIDARG;
    return {};
  }
  if (status) *status = S_OK;
  const double c = std::cos(angle), s = std::sin(angle);
  // A positive angle turns counter-clockwise: a quarter turn takes (1, 0) to (0, 1).
  const double m[4] = {c, -s, s, c};
  // About the centre C: p -> R (p - C) + C, so the translation is C - R C.
  VOQMathTransformation2D r(m, VOQMathVector2D());
  const VOQMathVector2D o(center.GetX(), center.GetY());
  // For a quarter turn about (1, 0) this gives (1, 0) - (0, 1) = (1, -1), which maps the centre
  // back onto itself.
  r.t_ = o - r * o;
  return r;
}

VOQMathPoint2D VOQMathTransformation2D::operator*(const VOQMathPoint2D& p) const {
  const VOQMathVector2D v = (*this) * VOQMathVector2D(p.GetX(), p.GetY()) + t_;
  return {v.GetX(), v.GetY()};
}

VOQMathVector2D VOQMathTransformation2D::operator*(const VOQMathVector2D& v) const {
  return {m_[0] * v.GetX() + m_[1] * v.GetY(), m_[2] * v.GetX() + m_[3] * v.GetY()};
}

VOQMathTransformation2D VOQMathTransformation2D::operator*(const VOQMathTransformation2D& o) const {
  const double m[4] = {m_[0] * o.m_[0] + m_[1] * o.m_[2], m_[0] * o.m_[1] + m_[1] * o.m_[3],
                       m_[2] * o.m_[0] + m_[3] * o.m_[2], m_[2] * o.m_[1] + m_[3] * o.m_[3]};
  // The right operand acts first, so its translation goes through this matrix before t_ is added.
  return VOQMathTransformation2D(m, (*this) * o.t_ + t_);
}

HRESULT VOQMathTransformation2D::GetInverse(VOQMathTransformation2D& inverse) const {
  const double d = GetDeterminant();
  if (d == 0.0 || !std::isfinite(d)) {
    inverse = VOQMathTransformation2D();
    return E_FAIL;
  }
  // The inverse of a 2 x 2 matrix swaps the diagonal, negates the other two terms and divides by
  // the determinant.
  const double a[4] = {m_[3] / d, -m_[1] / d, -m_[2] / d, m_[0] / d};
  VOQMathTransformation2D r(a, VOQMathVector2D());
  // Undoes the shift in the inverted frame: for a scaling by 2 with translation (4, 0), the
  // inverse scales by 0.5 and shifts by (-2, 0).
  r.t_ = (r * t_) * -1.0;
  inverse = r;
  return S_OK;
}

void VOQMathTransformation2D::GetCoef(double matrix[4], VOQMathVector2D& translation) const {
  std::copy(m_, m_ + 4, matrix);
  translation = t_;
}

bool VOQMathTransformation2D::IsIdentity() const {
  static const double id[4] = {1, 0, 0, 1};
  // Exact comparison: a rounding error in a single coefficient makes the answer false.
  return std::equal(m_, m_ + 4, id) && t_ == VOQMathVector2D();
}
