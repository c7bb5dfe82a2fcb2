/*
 * Projects 3D points onto a plane and files them in square cells whose side is the resolution, so
 * a search looks at nearby cells instead of every point. Points and cells are numbered in order of
 * arrival; slots_ maps a cell key to its number, and next_ chains the points of a cell. Adding and
 * searching both go through project, keyOf and findSlot, in that order.
 */
#include "VOQPointHashGrid.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "VOQPlanProjection.h"

namespace {
// Beyond this many cells from the origin a cell number no longer fits the key safely.
constexpr double kMaxCell = 4.0e18;
}  // namespace

std::uint64_t VOQPointHashGrid::hash(const Key& k) {
  // Mix the two cell numbers (splitmix64 finaliser) so neighbouring cells spread over slots.
  std::uint64_t h = static_cast<std::uint64_t>(k.i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(k.j);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

// Linear probing ends at the slot holding k or at the first free one, where k would go. It needs a
// non-empty power-of-two table with a free slot, or the loop would not end.
int VOQPointHashGrid::findSlot(const Key& k) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash(k) & mask;; s = (s + 1) & mask)
    if (slots_[s] < 0 || cellKey_[slots_[s]] == k) return static_cast<int>(s);
}

void VOQPointHashGrid::grow(std::size_t slots) {
  std::size_t n = 16;
  while (n < slots) n *= 2;
  if (n <= slots_.size()) return;
  // Cell numbers survive the rebuild but slot positions do not.
  slots_.assign(n, -1);
  for (int c = 0; c < static_cast<int>(cellKey_.size()); ++c) slots_[findSlot(cellKey_[c])] = c;
}

void VOQPointHashGrid::reserve(std::size_t points) {
  plane_.reserve(plane_.size() + points);
  cell_.reserve(cell_.size() + points);
  next_.reserve(next_.size() + points);
  cellHead_.reserve(cellHead_.size() + points);
  cellKey_.reserve(cellKey_.size() + points);
  // In the worst case each point opens its own cell; doubling keeps the table at most half full.
  grow(2 * (cellKey_.size() + points));
}

VOQPointHashGrid::VOQPointHashGrid(double resolution, const Point& direction) : resolution_(resolution) {
  if (!std::isfinite(resolution) || resolution <= 0.0)
    throw std::invalid_argument("point hash grid: the resolution must be a finite positive length, got " +
                                std::to_string(resolution));
  const VOQPlanProjection frame(direction);
  // Recover the plane axes from the frame by projecting the unit vectors of the world.
  const auto ex = frame.plan({1, 0, 0}), ey = frame.plan({0, 1, 0}), ez = frame.plan({0, 0, 1});
  axisU_ = {ex[0], ey[0], ez[0]};
  axisV_ = {ex[1], ey[1], ez[1]};
}

VOQPointHashGrid::PlanePoint VOQPointHashGrid::project(const Point& p) const {
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
    throw std::invalid_argument("point hash grid: a point has a non-finite coordinate");
  return {axisU_[0] * p[0] + axisU_[1] * p[1] + axisU_[2] * p[2],
          axisV_[0] * p[0] + axisV_[1] * p[1] + axisV_[2] * p[2]};
}

VOQPointHashGrid::Key VOQPointHashGrid::keyOf(const PlanePoint& q) const {
  // Rounding down keeps cells equal in size across zero: with resolution 2, u = -0.5 gives cell
  // -1, not 0.
  const double i = std::floor(q.u / resolution_), j = std::floor(q.v / resolution_);
  if (std::fabs(i) > kMaxCell || std::fabs(j) > kMaxCell)
    throw std::invalid_argument("point hash grid: a point lies too far from the origin for the resolution");
  return {static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)};
}

int VOQPointHashGrid::add(const Point& point) {
  // Both calls can throw, so they run before anything is stored.
  const PlanePoint q = project(point);
  const Key k = keyOf(q);
  // Must precede findSlot, since growing moves the slots. With 16 slots and 8 cells, 18 > 16
  // doubles the table.
  if (2 * (cellKey_.size() + 1) > slots_.size()) grow(2 * (cellKey_.size() + 1));
  const int slot = findSlot(k);
  if (slots_[slot] < 0) {
    slots_[slot] = static_cast<int>(cellKey_.size());
    cellKey_.push_back(k);
    cellHead_.push_back(-1);
  }
  const int c = slots_[slot];
  const int index = static_cast<int>(plane_.size());
  plane_.push_back(q);
  cell_.push_back(c);
  next_.push_back(cellHead_[c]);
  cellHead_[c] = index;
  return index;
}

// Answers cell numbers, not point indices as the single add does. A throw midway leaves the
// earlier points stored.
std::vector<int> VOQPointHashGrid::add(const std::vector<Point>& points) {
  std::vector<int> cells;
  cells.reserve(points.size());
  reserve(points.size());
  for (const Point& p : points) cells.push_back(cell_[add(p)]);
  return cells;
}

int VOQPointHashGrid::cellOf(int index) const {
  if (index < 0 || index >= static_cast<int>(cell_.size()))
    throw std::out_of_range("point hash grid: no stored point " + std::to_string(index));
  return cell_[index];
}

int VOQPointHashGrid::findCell(const Point& point) const {
  if (slots_.empty()) return -1;
  return slots_[findSlot(keyOf(project(point)))];
}

int VOQPointHashGrid::nearest(const Point& point) const {
  const PlanePoint q = project(point);
  const Key k = keyOf(q);
  if (slots_.empty()) return -1;
  const double r2 = resolution_ * resolution_;
  // Position of q in its cell, in cells: the disc of the resolution reaches a neighbour cell
  // only when its nearest point lies within one cell of q.
  const double fu = q.u / resolution_ - static_cast<double>(k.i), fv = q.v / resolution_ - static_cast<double>(k.j);
  // Distance from q to the neighbour on side d, in cells. For fu = 0.9 and fv = 0.8, the cell at
  // (-1, -1) gives 0.81 + 0.64 = 1.45 and is skipped, while (1, 1) gives 0.05 and is searched.
  const auto gap = [](double f, std::int64_t d) { return d < 0 ? f : d > 0 ? 1.0 - f : 0.0; };
  int best = -1;
  double bestD2 = 0.0;
  for (std::int64_t di = -1; di <= 1; ++di) {
    for (std::int64_t dj = -1; dj <= 1; ++dj) {
      const double gu = gap(fu, di), gv = gap(fv, dj);
      if (gu * gu + gv * gv > 1.0 + 1e-9) continue;
      const int c = slots_[findSlot({k.i + di, k.j + dj})];
      if (c < 0) continue;
      for (int p = cellHead_[c]; p >= 0; p = next_[p]) {
        const double du = plane_[p].u - q.u, dv = plane_[p].v - q.v;
        const double d2 = du * du + dv * dv;
        if (d2 > r2) continue;
        // Chains run from newest to oldest, so equal distances are settled explicitly for the
        // lowest index.
        if (best < 0 || d2 < bestD2 || (d2 == bestD2 && p < best)) {
          best = p;
          bestD2 = d2;
        }
      }
    }
  }
  return best;
}

// Greedy and order-dependent: a point is dropped when an earlier kept one lies within the
// resolution, bound included. With resolution 1 and points at u = 0, 0.8 and 1.6, the flags are 1,
// 0, 1, because the dropped point does not count against the third.
std::vector<std::uint8_t> VOQPointHashGrid::filter(const std::vector<Point>& points) const {
  VOQPointHashGrid kept(resolution_);
  kept.axisU_ = axisU_;
  kept.axisV_ = axisV_;
  kept.reserve(points.size());
  std::vector<std::uint8_t> flags(points.size(), 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept.nearest(points[i]) >= 0) continue;
    kept.add(points[i]);
    flags[i] = 1;
  }
  return flags;
}
