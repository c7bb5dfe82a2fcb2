/*
 * A cell whose points form an ordered line. Length, closure and planarity are worked out afresh on
 * each call from the active points in number order. The plane stored by SetPlane() is separate:
 * IsPlanar() neither reads nor changes it.
 */
#include "VOQCldScan.h"

#include <cmath>
#include <vector>

#include "VOQCldBody.h"

VOQImplementClass(VOQCldScan, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldScan")

VOQCldScan::VOQCldScan(VOQCldBody* body) : VOQCldUniCell(MetaObject()->GetName(), body) {}

int VOQCldScan::InsertPoint(int i, const VOQMathPoint& p) {
  // Tested before NewPointId(), so a refused position uses up no identifier.
  if (i < 1 || i > Points().Size() + 1) return 0;
  const int at = Points().Insert(i, p, NewPointId());
  GeometryChanged();
  return at;
}

namespace {
std::vector<VOQMathPoint> ActivePoints(const VOQCldPointTable& t) {
  std::vector<VOQMathPoint> pts;
  for (int i = 1; i <= t.Size(); ++i)
    if (t.At(i).active) pts.push_back(t.At(i).position);
  return pts;
}
}  // namespace

double VOQCldScan::GetLength() const {
  const std::vector<VOQMathPoint> pts = ActivePoints(Points());
  double length = 0.0;
  // Inactive points are bridged: (0,0,0), an inactive (3,0,0) and (3,4,0) give 5, not 7.
  for (std::size_t k = 1; k < pts.size(); ++k) length += pts[k - 1].DistanceTo(pts[k]);
  return length;
}

bool VOQCldScan::IsClosed() const {
  const std::vector<VOQMathPoint> pts = ActivePoints(Points());
  return pts.size() >= 3 && pts.front() == pts.back();
}

bool VOQCldScan::IsPlanar(VOQMathPlane& plane, double tolerance) const {
  const std::vector<VOQMathPoint> pts = ActivePoints(Points());
  if (pts.size() < 3) return false;
  // The plane of the first point and the first pair after it that is not aligned with it
  // (relative to the lengths involved); every point must then lie within the tolerance.
  const VOQMathPoint& a = pts[0];
  for (std::size_t j = 1; j + 1 < pts.size(); ++j) {
    const VOQMathVector u = pts[j] - a;
    for (std::size_t k = j + 1; k < pts.size(); ++k) {
      const VOQMathVector w = pts[k] - a;
      const VOQMathVector n = u.Cross(w);
      const double un = u.Norm(), wn = w.Norm();
      // The norm of the cross product is un * wn times the sine of the angle, so this limits the
      // sine whatever the scale. The negated comparisons also skip NaN.
      if (!(un > 0.0) || !(wn > 0.0) || !(n.Norm() > 1e-12 * un * wn)) continue;
      const VOQMathPlane candidate(a, pts[j], pts[k]);
      // The first usable pair decides: one point too far away ends the search, and plane is
      // written only on success.
      for (const VOQMathPoint& p : pts)
        if (!(std::fabs(candidate.Distance(p)) <= tolerance)) return false;
      plane = candidate;
      return true;
    }
  }
  return false;
}

void VOQCldScan::SetPlane(const VOQMathPlane& plane) {
  plane_ = plane;
  hasPlane_ = true;
}

HRESULT VOQCldScan::GetPlane(VOQMathPlane& plane) const {
  // S_FALSE passes SUCCEEDED(), so callers must compare with S_OK to know that plane was written.
  if (!hasPlane_) return S_FALSE;
  plane = plane_;
  return S_OK;
}

// Copies a point found through the body, with its colour and symbol, to the end of this scan.
// Returns 0 when there is no body or the reference is not found.
int VOQCldScan::AppendPointReference(int reference) {
  VOQCldBody* body = GetBody();
  VOQCldUniCell* from = nullptr;
  int number = 0;
  if (!body || !body->FindPoint(reference, from, number)) return 0;
  VOQMathPoint p;
  from->GetPoint(number, p);
  unsigned char rgba[4];
  const bool coloured = from->GetPointColor(number, rgba[0], rgba[1], rgba[2], rgba[3]) == S_OK;
  int symbol = 0;
  from->GetPointSymbol(number, symbol);
  // The source has been read in full by now, so it may be this scan itself.
  const int i = AddPoint(p);
  if (coloured) SetPointColor(i, rgba[0], rgba[1], rgba[2], rgba[3]);
  if (symbol != 0) SetPointSymbol(i, symbol);
  return i;
}
