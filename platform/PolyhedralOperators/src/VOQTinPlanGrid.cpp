/*
 * Sorts triangles into square plan cells once, in the constructor, so that later queries test just
 * the triangles near a point or segment. The cells share one flat array: first_ holds where each
 * cell's run starts in triangles_, and a triangle is repeated in every cell its plan box meets.
 * Locate reads the one cell of its point, while Crossed gathers candidates row by row and then
 * tests them exactly. The grid keeps a reference to the model and reads corners from it at query
 * time, so the model must outlive the grid and stay unchanged.
 */
#include "VOQTinPlanGrid.h"

#include <algorithm>
#include <cmath>

namespace {

using Position = VOQTinFlowModel::Position;

// Twice the signed plan area of (a, b, c), positive when they turn counterclockwise: (0,0), (1,0),
// (0,1) gives 1.
inline double Orient(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Accepts either winding, since the three signs need only agree. Zero agrees with both, so a point
// on a shared edge belongs to both triangles.
bool InTriangle(const Position& a, const Position& b, const Position& c, double x, double y) {
  const double d1 = Orient(a.x, a.y, b.x, b.y, x, y), d2 = Orient(b.x, b.y, c.x, c.y, x, y),
               d3 = Orient(c.x, c.y, a.x, a.y, x, y);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Only a box test: the caller must already know that (x, y) is on the line through a and b.
bool OnSegment(double ax, double ay, double bx, double by, double x, double y) {
  return std::min(ax, bx) <= x && x <= std::max(ax, bx) && std::min(ay, by) <= y && y <= std::max(ay, by);
}

// Closed segments [p, q] and [r, s] share a point.
bool SegmentsMeet(double px, double py, double qx, double qy, double rx, double ry, double sx, double sy) {
  const double d1 = Orient(rx, ry, sx, sy, px, py), d2 = Orient(rx, ry, sx, sy, qx, qy);
  const double d3 = Orient(px, py, qx, qy, rx, ry), d4 = Orient(px, py, qx, qy, sx, sy);
  // A proper crossing: each segment has its ends strictly on opposite sides of the other. Touching
  // ends and collinear overlaps give a zero and are left to the tests below.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && OnSegment(rx, ry, sx, sy, px, py)) || (d2 == 0 && OnSegment(rx, ry, sx, sy, qx, qy)) ||
         (d3 == 0 && OnSegment(px, py, qx, qy, rx, ry)) || (d4 == 0 && OnSegment(px, py, qx, qy, sx, sy));
}

}  // namespace

VOQTinPlanGrid::VOQTinPlanGrid(const VOQTinFlowModel& model) : model_(model) {
  double x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  x0_ = y0_ = HUGE_VAL;
  double area = 0.0;
  const int nT = model.GetNbTriangles();
  for (int t = 1; t <= nT; ++t) {
    if (!model.IsTriangleUsed(t)) continue;
    const auto& c = model.GetTriangle(t);
    for (int v : c) {
      const Position& p = model.GetPosition(v);
      x0_ = std::min(x0_, p.x), y0_ = std::min(y0_, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const Position &a = model.GetPosition(c[0]), &b = model.GetPosition(c[1]), &d = model.GetPosition(c[2]);
    area += 0.5 * std::abs(Orient(a.x, a.y, b.x, b.y, d.x, d.y));
  }
  const int used = model.GetNbUsedTriangles();
  if (used == 0) return;
  // Side of a square holding two triangles of average plan area: 200 triangles covering 100 square
  // units give cells of side 1. The tiny floor keeps the root above zero when every triangle is
  // flat in plan.
  cell_ = std::sqrt(std::max(area, 1e-300) * 2.0 / used);
  if (!(cell_ > 0.0)) cell_ = std::max({x1 - x0_, y1 - y0_, 1.0});
  nx_ = std::clamp(static_cast<int>((x1 - x0_) / cell_) + 1, 1, 1 << 14);
  ny_ = std::clamp(static_cast<int>((y1 - y0_) / cell_) + 1, 1, 1 << 14);
  // The side is fitted again to the rounded or capped counts, so that the cells still span the
  // whole extent. An extent of 10 by 4 with side 3 gives 4 by 2 cells, and the side becomes
  // max(2.5, 2) = 2.5. The small enlargement keeps the far border within the last cell.
  cell_ = std::max((x1 - x0_) / nx_, (y1 - y0_) / ny_) * (1.0 + 1e-12);
  if (!(cell_ > 0.0)) cell_ = 1.0;
  first_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
  const auto box = [&](int t, int& i0, int& i1, int& j0, int& j1) {
    const auto& c = model.GetTriangle(t);
    double lx = HUGE_VAL, ly = HUGE_VAL, hx = -HUGE_VAL, hy = -HUGE_VAL;
    for (int v : c) {
      const Position& p = model.GetPosition(v);
      lx = std::min(lx, p.x), ly = std::min(ly, p.y), hx = std::max(hx, p.x), hy = std::max(hy, p.y);
    }
    i0 = CellX(lx), i1 = CellX(hx), j0 = CellY(ly), j1 = CellY(hy);
  };
  // Pass 0 counts the entries of each cell one slot ahead; pass 1 turns the counts into starts and
  // fills the runs. Counts 2, 0, 1 become starts 0, 2, 2, 3. Both passes must visit the same
  // cells, or the runs would overlap.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> cursor;
    if (pass == 1) {
      for (std::size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
      triangles_.resize(static_cast<std::size_t>(first_.back()));
      // Filling advances this copy, so that first_ keeps the starts. As t rises, each cell's run
      // is in ascending order, which Locate uses.
      cursor.assign(first_.begin(), first_.end() - 1);
    }
    for (int t = 1; t <= nT; ++t) {
      if (!model.IsTriangleUsed(t)) continue;
      int i0, i1, j0, j1;
      box(t, i0, i1, j0, j1);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          const std::size_t cell = static_cast<std::size_t>(j) * nx_ + i;
          if (pass == 0)
            ++first_[cell + 1];
          else
            triangles_[static_cast<std::size_t>(cursor[cell]++)] = t;
        }
    }
  }
}

// Coordinates outside the grid fall into the border cells, so callers need no range check; the
// exact tests then decide.
int VOQTinPlanGrid::CellX(double x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, nx_ - 1); }
int VOQTinPlanGrid::CellY(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0_) / cell_)), 0, ny_ - 1); }

template <class F>
void VOQTinPlanGrid::ForCells(int i0, int i1, int j0, int j1, F&& f) const {
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const std::size_t cell = static_cast<std::size_t>(j) * nx_ + i;
      for (int k = first_[cell]; k < first_[cell + 1]; ++k) f(triangles_[static_cast<std::size_t>(k)]);
    }
}

int VOQTinPlanGrid::Locate(double x, double y) const {
  // No used triangles: the constructor returned early and first_ is empty, so no cell may be read.
  if (nx_ == 0) return 0;
  int best = 0;
  const int i = CellX(x), j = CellY(y);
  ForCells(i, i, j, j, [&](int t) {
    // The run ascends, so the first hit is the lowest number and later triangles skip the
    // geometric test.
    if (best != 0 && t >= best) return;
    const auto& c = model_.GetTriangle(t);
    if (InTriangle(model_.GetPosition(c[0]), model_.GetPosition(c[1]), model_.GetPosition(c[2]), x, y)) best = t;
  });
  return best;
}

void VOQTinPlanGrid::Crossed(double ax, double ay, double bx, double by, std::vector<int>& out) const {
  if (nx_ == 0) return;
  std::vector<int> found;
  const int j0 = CellY(std::min(ay, by)), j1 = CellY(std::max(ay, by));
  for (int j = j0; j <= j1; ++j) {
    // The x range of the segment within this row of cells (one cell of margin each side).
    const double ylo = y0_ + j * cell_, yhi = ylo + cell_;
    double xl = std::min(ax, bx), xh = std::max(ax, bx);
    if (ay != by) {
      // Parameters at which the segment enters and leaves the row, clamped to its ends. From (0,0)
      // to (10,10), the row from y = 2 to 3 gives 0.2 and 0.3, hence x from 2 to 3. A horizontal
      // segment would divide by zero here and keeps its full x range instead.
      const double t0 = std::clamp((ylo - ay) / (by - ay), 0.0, 1.0), t1 = std::clamp((yhi - ay) / (by - ay), 0.0, 1.0);
      xl = std::min(ax + t0 * (bx - ax), ax + t1 * (bx - ax));
      xh = std::max(ax + t0 * (bx - ax), ax + t1 * (bx - ax));
    }
    const int i0 = std::max(0, CellX(xl) - 1), i1 = std::min(nx_ - 1, CellX(xh) + 1);
    // The rows above and below are read too, so that rounding at a cell border loses no triangle.
    // Candidates therefore repeat, and the sort and unique below are needed both for single
    // entries and for ascending order.
    ForCells(i0, i1, std::max(0, j - 1), std::min(ny_ - 1, j + 1), [&](int t) { found.push_back(t); });
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (int t : found) {
    const auto& c = model_.GetTriangle(t);
    const Position &p = model_.GetPosition(c[0]), &q = model_.GetPosition(c[1]), &r = model_.GetPosition(c[2]);
    // The end tests catch a segment lying wholly inside the triangle, which meets none of its
    // sides.
    if (InTriangle(p, q, r, ax, ay) || InTriangle(p, q, r, bx, by) || SegmentsMeet(ax, ay, bx, by, p.x, p.y, q.x, q.y) ||
        SegmentsMeet(ax, ay, bx, by, q.x, q.y, r.x, r.y) || SegmentsMeet(ax, ay, bx, by, r.x, r.y, p.x, p.y))
      out.push_back(t);
  }
}
