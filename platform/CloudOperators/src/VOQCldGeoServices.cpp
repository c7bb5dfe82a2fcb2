/*
 * Turns closed scans that run clockwise in the XY plane so that they run counter-clockwise. Each
 * scan is judged by its active points alone, but the reversal moves every point together with its
 * activity, colour and symbol.
 */
#include "VOQCldGeoServices.h"

#include <utility>
#include <vector>

#include "VOQCldTolerance.h"

namespace {

// The point data that follows a point when a scan is turned.
struct PointData {
  VOQMathPoint position;
  bool active;
  HRESULT hasColor;
  unsigned char rgba[4];
  int symbol;
};

PointData Read(const VOQCldScan* scan, int i) {
  PointData d{};
  scan->GetPoint(i, d.position);
  d.active = scan->IsPointActive(i);
  d.hasColor = scan->GetPointColor(i, d.rgba[0], d.rgba[1], d.rgba[2], d.rgba[3]);
  scan->GetPointSymbol(i, d.symbol);
  return d;
}

void Write(VOQCldScan* scan, int i, const PointData& d) {
  scan->SetPoint(i, d.position);
  scan->SetPointActive(i, d.active);
  if (d.hasColor == S_OK)
    scan->SetPointColor(i, d.rgba[0], d.rgba[1], d.rgba[2], d.rgba[3]);
  else
    scan->ResetPointColor(i);
  scan->SetPointSymbol(i, d.symbol);
}

}  // namespace

HRESULT VOQCldGeoServices::ScansOrientation(VOQCldSetOfScans* set) {
  if (!set) return E_INVALIDARG;
  for (int s = 1; s <= set->GetNbScans(); ++s) {
    VOQCldScan* scan = set->GetScan(s);
    std::vector<VOQMathPoint> active;
    for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      if (scan->IsPointActive(i) && scan->GetPoint(i, p) == S_OK) active.push_back(p);
    }
    // Open scans are left as they are: a turn is only defined once the ends meet within tolerance.
    if (active.size() < 3 || active.front().DistanceTo(active.back()) >= VOQCldTolerance::TolG0(scan->GetFactory()))
      continue;
    double area = 0.0;
    for (std::size_t i = 0; i < active.size(); ++i) {
      const VOQMathPoint& a = active[i];
      const VOQMathPoint& b = active[(i + 1) % active.size()];
      // Sums twice the signed area: (0,0), (0,1), (1,1), (1,0) gives -2, hence clockwise.
      area += a.GetX() * b.GetY() - b.GetX() * a.GetY();
    }
    // Written as a negation so that a NaN area also leaves the scan alone.
    if (!(area < 0.0)) continue;
    for (int i = 1, j = scan->GetNbPoints(0); i < j; ++i, --j) {
      // Both ends are read before either is written; an odd middle point stays put.
      const PointData a = Read(scan, i), b = Read(scan, j);
      Write(scan, i, b);
      Write(scan, j, a);
    }
    scan->Complete();
  }
  return S_OK;
}
