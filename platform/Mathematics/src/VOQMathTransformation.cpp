/*
 * Represents an affine map of space, p -> M p + T, with M held row by row in m_ and T in t_.
 * Points receive both parts, whereas vectors receive M alone; the factories, the composition and
 * the inverse rely on that difference to compute translations. Invalid rotations and singular
 * inverses yield the identity together with a failure code.
 */
#include "VOQMathTransformation.h"

#include <algorithm>
#include <cmath>

VOQMathTransformation::VOQMathTransformation() : m_{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

VOQMathTransformation::VOQMathTransformation(const double matrix[9], const VOQMathVector& translation)
    : t_(translation) {
  std::copy(matrix, matrix + 9, m_);
}

VOQMathTransformation VOQMathTransformation::Translation(const VOQMathVector& t) {
  VOQMathTransformation r;
  r.t_ = t;
  return r;
}

VOQMathTransformation VOQMathTransformation::Rotation(const VOQMathLine& axis, double angle, HRESULT* status) {
  VOQMathVector u = axis.GetDirection();
  // The matrix below holds for a unit axis only, so a direction that cannot be normalized is
  // refused along with a non-finite angle. `status` may be null, and the identity alone then does
  // not reveal the failure.
  if (!std::isfinite(angle) || FAILED(u.Normalize())) {
    if (status) *status = E_INVALIDARG;
    return {};
  }
  if (status) *status = S_OK;
  // Rodrigues' rotation matrix R = c I + s [u]x + (1 - c) u u^T, applied about the axis
  // origin O: p -> R (p - O) + O, so the translation is O - R O.
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  const double x = u.GetX(), y = u.GetY(), z = u.GetZ();
  const double m[9] = {c + x * x * k,     x * y * k - z * s, x * z * k + y * s,
                       y * x * k + z * s, c + y * y * k,     y * z * k - x * s,
                       z * x * k - y * s, z * y * k + x * s, c + z * z * k};
  VOQMathTransformation r(m, VOQMathVector());
  const VOQMathPoint& o = axis.GetOrigin();
  const VOQMathVector ro = r * VOQMathVector(o.GetX(), o.GetY(), o.GetZ());
  // For a quarter turn about the z direction through (1, 0, 0), R O is (0, 1, 0), so the
  // translation is (1, -1, 0) and the axis point stays fixed.
  r.t_ = VOQMathVector(o.GetX(), o.GetY(), o.GetZ()) - ro;
  return r;
}

VOQMathTransformation VOQMathTransformation::Scaling(const VOQMathPoint& center, double f) {
  const double m[9] = {f, 0, 0, 0, f, 0, 0, 0, f};
  const VOQMathVector c(center.GetX(), center.GetY(), center.GetZ());
  // The translation keeps the centre fixed: with centre x = 2 and f = 3 it is 2 - 6 = -4, and 3 *
  // 2 - 4 gives 2 again.
  return VOQMathTransformation(m, c - c * f);
}

VOQMathPoint VOQMathTransformation::operator*(const VOQMathPoint& p) const {
  const VOQMathVector v = (*this) * VOQMathVector(p.GetX(), p.GetY(), p.GetZ()) + t_;
  return {v.GetX(), v.GetY(), v.GetZ()};
}

VOQMathVector VOQMathTransformation::operator*(const VOQMathVector& v) const {
  const double x = v.GetX(), y = v.GetY(), z = v.GetZ();
  return {m_[0] * x + m_[1] * y + m_[2] * z, m_[3] * x + m_[4] * y + m_[5] * z, m_[6] * x + m_[7] * y + m_[8] * z};
}

// The product applies `o` first, then this one: M (Mo p + To) + T, so To passes through M as a
// vector before T is added. Swapping the operands generally changes the result.
VOQMathTransformation VOQMathTransformation::operator*(const VOQMathTransformation& o) const {
  double m[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = m_[3 * i] * o.m_[j] + m_[3 * i + 1] * o.m_[3 + j] + m_[3 * i + 2] * o.m_[6 + j];
  return VOQMathTransformation(m, (*this) * o.t_ + t_);
}

// Expands along the first row. The result is the signed volume factor: a scaling by 2 gives 8, and
// a mirror gives a negative value.
double VOQMathTransformation::GetDeterminant() const {
  return m_[0] * (m_[4] * m_[8] - m_[5] * m_[7]) - m_[1] * (m_[3] * m_[8] - m_[5] * m_[6]) +
         m_[2] * (m_[3] * m_[7] - m_[4] * m_[6]);
}

HRESULT VOQMathTransformation::GetInverse(VOQMathTransformation& inverse) const {
  const double d = GetDeterminant();
  // Only an exact zero or a non-finite determinant is refused; a nearly singular matrix is still
  // inverted.
  if (d == 0.0 || !std::isfinite(d)) {
    inverse = VOQMathTransformation();
    return E_FAIL;
  }
  // Adjugate over the determinant; the translation is -M^-1 T.
  double a[9] = {m_[4] * m_[8] - m_[5] * m_[7], m_[2] * m_[7] - m_[1] * m_[8], m_[1] * m_[5] - m_[2] * m_[4],
                 m_[5] * m_[6] - m_[3] * m_[8], m_[0] * m_[8] - m_[2] * m_[6], m_[2] * m_[3] - m_[0] * m_[5],
                 m_[3] * m_[7] - m_[4] * m_[6], m_[1] * m_[6] - m_[0] * m_[7], m_[0] * m_[4] - m_[1] * m_[3]};
  for (double& x : a) x /= d;
  VOQMathTransformation r(a, VOQMathVector());
  r.t_ = -(r * t_);
  // The result is complete before it is assigned, so `inverse` may be this same object.
  inverse = r;
  return S_OK;
}

void VOQMathTransformation::GetCoef(double matrix[9], VOQMathVector& translation) const {
  std::copy(m_, m_ + 9, matrix);
  translation = t_;
}

// The comparison is exact, without tolerance, so a full turn built by Rotation can fail it through
// rounding in the sine.
bool VOQMathTransformation::IsIdentity() const {
  static const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  return std::equal(m_, m_ + 9, id) && t_ == VOQMathVector();
}
