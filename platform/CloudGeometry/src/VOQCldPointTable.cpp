#include "VOQCldPointTable.h"

#include "VOQUninitialisedAllocator.h"

void VOQCldPointTable::SetLattice(std::shared_ptr<const VOQCldLattice> lattice) {
  points_ = {};
  lattice_ = std::move(lattice);
  active_ = lattice_ ? lattice_->PointCount() : 0;
}

void VOQCldPointTable::Materialise() {
  const std::shared_ptr<const VOQCldLattice> lattice = std::move(lattice_);
  lattice_.reset();
  const int n = lattice->PointCount();
  points_.reserve(static_cast<std::size_t>(n));
  VOQAdviseHugePages(points_.data(), points_.capacity() * sizeof(Point));
  for (int i = 1; i <= n; ++i) {
    Point& p = points_.emplace_back();
    p.position = lattice->Position(i);
    p.id = lattice->Id(i);
  }
  active_ = n;
}

int VOQCldPointTable::Add(const VOQMathPoint& p, int id) {
  if (lattice_) Materialise();
  Point point;
  point.position = p;
  point.id = id;
  points_.push_back(point);
  ++active_;
  return Size();
}

int VOQCldPointTable::AddRange(int count, const double* xyz, int firstId) {
  if (lattice_) Materialise();
  const int first = Size() + 1;
  // Each point is written once (a resize would fill the new points, then this loop again).
  points_.reserve(points_.size() + static_cast<std::size_t>(count));
  VOQAdviseHugePages(points_.data() + points_.size(), (points_.capacity() - points_.size()) * sizeof(Point));
  for (int k = 0; k < count; ++k) {
    Point& p = points_.emplace_back();
    p.position = VOQMathPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    p.id = firstId == 0 ? 0 : firstId + k;
  }
  active_ += count;
  return first;
}

int VOQCldPointTable::Insert(int i, const VOQMathPoint& p, int id) {
  if (i < 1 || i > Size() + 1) return 0;
  if (lattice_) Materialise();
  Point point;
  point.position = p;
  point.id = id;
  points_.insert(points_.begin() + (i - 1), point);
  ++active_;
  return i;
}

void VOQCldPointTable::SetActive(int i, bool active) {
  if (lattice_ && active) return;
  Point& p = At(i);
  if (p.active == active) return;
  p.active = active;
  active_ += active ? 1 : -1;
}

void VOQCldPointTable::Compact(std::vector<int>* oldToNew) {
  if (lattice_) Materialise();
  if (oldToNew) oldToNew->assign(points_.size() + 1, 0);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < points_.size(); ++k) {
    if (!points_[k].active) continue;
    if (oldToNew) (*oldToNew)[k + 1] = static_cast<int>(kept + 1);
    if (kept != k) points_[kept] = points_[k];
    ++kept;
  }
  points_.resize(kept);
  active_ = static_cast<int>(kept);
}

void VOQCldPointTable::Clear() {
  lattice_.reset();
  points_.clear();
  active_ = 0;
}

VOQMathBox VOQCldPointTable::ComputeBox() const {
  VOQMathBox box;
  if (lattice_) {
    for (int i = 1; i <= lattice_->PointCount(); ++i) box.AddInside(lattice_->Position(i));
    return box;
  }
  for (const Point& p : points_)
    if (p.active) box.AddInside(p.position);
  return box;
}

int VOQCldPointTable::FindById(int id) const {
  if (lattice_) return lattice_->FindById(id);
  for (std::size_t k = 0; k < points_.size(); ++k)
    if (points_[k].id == id) return static_cast<int>(k + 1);
  return 0;
}
