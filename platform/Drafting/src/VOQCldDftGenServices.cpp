/*
 * Helpers that a cloud feature's generation calls while it answers the drafting. Some read what
 * the generation needs: the feature's point colour, its parameter access, the view's direction and
 * clipping settings. Others build geometry in a factory: a scan becomes a body of wires, broken
 * where its points carry the gap colour, and the vertices of one body can be moved into another.
 * The colour pair packs four components into one integer and unpacks them again. The functions
 * share no state, and failures come back as a null pointer, 0 or an error code.
 */
#include "VOQCldDftGenServices.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldUniCell.h"
#include "VOQDftConstructionLimit.h"
#include "VOQDftGenContext.h"
#include "VOQFaultPoints.h"
#include "VOQICldVisUtilitiesUniCell.h"

namespace {

// The colour the contour build gives the two scan points around each label.
bool IsGapMark(const VOQCldScan& scan, int i) {
  unsigned char r = 0, g = 0, b = 0, a = 0;
  // All four components must match, so an opaque grey of 99, 99, 99 with alpha 255 is an ordinary
  // point.
  return scan.GetPointColor(i, r, g, b, a) == S_OK && r == 99 && g == 99 && b == 99 && a == 99;
}

// A component out of range becomes 0 and is not clamped: 300 gives 0, not 255.
int Component(int c) { return c >= 0 && c <= 255 ? c : 0; }

}  // namespace

// Two passes over the cells: a colour shown by any cell wins over a colour attribute, even one on
// an earlier cell. The outputs keep their values on failure.
HRESULT VOQCldDftGenServices::GetColor(const VOQISpecObject_var& feature, int& red, int& green, int& blue, int kind) {
  if (kind != Points) return E_INVALIDARG;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
  if (!body) return E_FAIL;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
  const auto answer = [&](unsigned char r, unsigned char g, unsigned char b) {
    red = r;
    green = g;
    blue = b;
    return S_OK;
  };
  for (VOQCldCell* cell : cells) {
    VOQICldVisUtilitiesUniCell_var shown(dynamic_cast<VOQCldUniCell*>(cell));
    unsigned char r = 0, g = 0, b = 0;
    if (shown && shown->GetColor(r, g, b) == S_OK) return answer(r, g, b);
  }
  for (VOQCldCell* cell : cells) {
    if (!dynamic_cast<VOQCldUniCell*>(cell)) continue;
    const VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
    unsigned char r = 0, g = 0, b = 0;
    if (attributes && attributes->GetCellColor(r, g, b)) return answer(r, g, b);
  }
  return E_FAIL;
}

// Answers null unless the context has a standard and the access accepts the view. The reference
// returned is the caller's to release.
VOQIDftGenParamAccess* VOQCldDftGenServices::GetNewGenParamAccess(const VOQDftGenContext* context,
                                                                  const VOQISpecObject_var& feature) {
  if (!context || !feature || !context->GetStandard()) return nullptr;
  if (VOQFaultPoints::Hit("VOQCldDftGenServices::GetNewGenParamAccess")) return nullptr;
  VOQIDftGenParamAccess_var access = feature;
  if (!access || FAILED(access->SetViewForGVSAccess(context))) return nullptr;
  // Detach gives up the handle's reference without releasing it, so the pointer outlives this
  // function.
  return access.Detach();
}

int VOQCldDftGenServices::IsZLevelXYPlane(const VOQDftGenContext* context) {
  if (!context || !context->IsValid()) return 0;
  // Views from above and from below both count: a normal of (0, 0, -1) gives 1. The test needs a
  // unit normal, and 1e-9 on its Z allows a tilt of about 0.00004 radians.
  return std::fabs(std::fabs(context->GetNormal().GetZ()) - 1.0) <= 1e-9 ? 1 : 0;
}

HRESULT VOQCldDftGenServices::GetGenerSpec(const VOQDftGenContext* context, VOQIGenerSpec_var& spec) {
  // `spec` is overwritten in both cases, so a failed call leaves it empty.
  spec = context ? context->GetGenerSpec() : nullptr;
  return spec ? S_OK : E_FAIL;
}

// `index` counts from 1. The answer is also null when no piece keeps two distinct points.
VOQBody* VOQCldDftGenServices::CreatePolylineFromScan(const VOQListPtrVOQCldCell& scans, int index,
                                                      VOQGeoFactory* factory, double constructionLimit) {
  if (!factory || index < 1 || index > scans.Size()) return nullptr;
  const auto* scan = dynamic_cast<const VOQCldScan*>(scans[index]);
  if (!scan) return nullptr;
  // The active points, with the positions of the gap marks among them.
  std::vector<VOQMathPoint> points;
  // Positions count in `points`, not in the scan, because inactive and unreadable points are
  // skipped.
  std::vector<std::size_t> marks;
  for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
    VOQMathPoint p;
    if (!scan->IsPointActive(i) || FAILED(scan->GetPoint(i, p))) continue;
    if (IsGapMark(*scan, i)) marks.push_back(points.size());
    points.push_back(p);
  }
  // Marks work in pairs, one on each side of a label. With an odd number the pairs are unknown, so
  // the scan is drawn unbroken.
  if (marks.size() % 2 != 0) marks.clear();
  // Pieces [start, end] of point positions: 0 to g1, g2 to g3, ..., g2m to the last.
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  std::size_t start = 0;
  // With seven points and marks at 2 and 4, the pieces are [0, 2] and [4, 6], and nothing is drawn
  // between points 2 and 4.
  for (std::size_t k = 0; k < marks.size(); k += 2) {
    pieces.emplace_back(start, marks[k]);
    start = marks[k + 1];
  }
  // The test for empty matters because size() - 1 is unsigned and would wrap round to a huge
  // position.
  if (!points.empty()) pieces.emplace_back(start, points.size() - 1);

  VOQBody* body = nullptr;
  for (const auto& [from, to] : pieces) {
    std::vector<VOQMathPoint> piece;
    for (std::size_t i = from; i <= to; ++i)
      if (piece.empty() || !(piece.back() == points[i])) piece.push_back(points[i]);
    if (piece.size() < 2) continue;
    // The body is made at the first usable piece, so a scan without one leaves no empty body in
    // the factory.
    if (!body && !(body = VOQBody::Create(factory))) return nullptr;
    std::vector<int> vertices;
    vertices.reserve(piece.size());
    for (const VOQMathPoint& p : piece) vertices.push_back(body->AddVertex(p));
    body->AddWire(vertices);
  }
  if (body) VOQDftConstructionLimit::Record(body, constructionLimit);
  return body;
}

// Copies the vertices of `from` in order, then takes `from` out of the factory, so the caller must
// stop using it. A body with triangles or domains is refused, as these would not be copied.
HRESULT VOQCldDftGenServices::AddDomainAndRemoveBody(VOQGeoFactory* factory, VOQBody* from, VOQBody* into) {
  if (!factory || !from || !into || from == into) return E_INVALIDARG;
  if (from->GetNbTriangles() != 0 || from->GetNbDomains() != 0 || !factory->Contains(from)) return E_INVALIDARG;
  for (int v = 1; v <= from->GetNbVertices(); ++v) {
    VOQMathPoint p;
    if (SUCCEEDED(from->GetVertex(v, p))) into->AddVertex(p);
  }
  factory->Remove(from, 1);
  return S_OK;
}

int VOQCldDftGenServices::EncodeRGB(int red, int green, int blue, int alpha) {
  // Shifting unsigned words avoids signed overflow for a red of 128 or more. Opaque red (255, 0,
  // 0, 255) gives 0xFF0000FF, which is -16776961 as an int.
  const std::uint32_t word = (static_cast<std::uint32_t>(Component(red)) << 24) |
                             (static_cast<std::uint32_t>(Component(green)) << 16) |
                             (static_cast<std::uint32_t>(Component(blue)) << 8) |
                             static_cast<std::uint32_t>(Component(alpha));
  return static_cast<int>(word);
}

void VOQCldDftGenServices::DecodeRGB(int rgba, int& red, int& green, int& blue, int& alpha) {
  // Going back to unsigned first keeps the sign out of the shifts, so -16776961 gives 255, 0, 0,
  // 255 again.
  const auto word = static_cast<std::uint32_t>(rgba);
  red = static_cast<int>((word >> 24) & 0xFF);
  green = static_cast<int>((word >> 16) & 0xFF);
  blue = static_cast<int>((word >> 8) & 0xFF);
  alpha = static_cast<int>(word & 0xFF);
}
