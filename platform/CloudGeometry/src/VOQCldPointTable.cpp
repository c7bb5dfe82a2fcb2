/*
 * Holds numbered points in one of three forms: a shared lattice, optionally narrowed by a
 * selection; a shared array of doubles, three to a point; or records carrying their own position,
 * identifier and active flag. The first two work out identifiers from firstId_ and can hold only
 * active points. An edit that they cannot express goes through Materialise(), which rewrites the
 * table as records. Point numbers start at 1 and 0 means none, while active_ is kept in step with
 * each change.
 */
#include "VOQCldPointTable.h"

#include <algorithm>
#include <numeric>

#include "VOQCldBoxInRuns.h"
#include "VOQThreadPool.h"

namespace {

// True when float rounding leaves the coordinates as they are (the float goes through memory,
// see VOQCldPointTable::Rounded).
bool FloatExact(const double* xyz, std::size_t count) {
  for (std::size_t k = 0; k < 3 * count; ++k) {
    volatile float f = static_cast<float>(xyz[k]);
    // A NaN differs from itself, so it counts as inexact; 0.5 passes and 0.1 does not.
    if (f != xyz[k]) return false;
  }
  return true;
}

}  // namespace

VOQMathPoint VOQCldPointTable::Rounded(const double* c) {
  volatile float f[3];
  for (int k = 0; k < 3; ++k) f[k] = static_cast<float>(c[k]);
  return VOQMathPoint(f[0], f[1], f[2]);
}

void VOQCldPointTable::SetLattice(std::shared_ptr<const VOQCldLattice> lattice) {
  points_ = {};
  xyz_.reset();
  selection_.reset();
  // Read before the move below empties the parameter; a null lattice leaves an empty table.
  firstId_ = lattice ? lattice->FirstId() : 0;
  asFloat_ = false;
  lattice_ = std::move(lattice);
  active_ = lattice_ ? lattice_->PointCount() : 0;
}

// The records are built aside, because CompactPoint() still reads the forms that are released
// after the loop.
void VOQCldPointTable::Materialise() {
  const int n = Size();
  std::vector<Point> records;
  records.reserve(static_cast<std::size_t>(n));
  VOQAdviseHugePages(records.data(), records.capacity() * sizeof(Point));
  for (int i = 1; i <= n; ++i) records.push_back(CompactPoint(i));
  lattice_.reset();
  selection_.reset();
  xyz_.reset();
  firstId_ = 0;
  asFloat_ = false;
  points_ = std::move(records);
  active_ = n;
}

// Tells whether a point with this identifier can join the coordinates form. With firstId_ 5 and
// three points only 8 fits; with firstId_ 0 the points share identifier 0, so only 0 fits. An
// empty table takes any identifier.
bool VOQCldPointTable::ContinuesIds(int id) const {
  if (lattice_ || (!xyz_ && !points_.empty())) return false;
  if (Size() == 0) return true;
  return firstId_ == 0 ? id == 0 : id == firstId_ + Size();
}

// Copy on write: SharePoints() lets several tables hold one array, so a shared array is duplicated
// before it is changed. Call it only when there are no records to keep, since a new array discards
// points_.
VOQCldPointTable::Coordinates& VOQCldPointTable::OwnCoordinates() {
  if (!xyz_) {
    xyz_ = std::make_shared<Coordinates>();
    points_ = {};
  } else if (xyz_.use_count() > 1) {
    xyz_ = std::make_shared<Coordinates>(*xyz_);
  }
  return *xyz_;
}

void VOQCldPointTable::Reserve(int count) {
  if (lattice_) return;
  if (Records() && !points_.empty()) {
    points_.reserve(static_cast<std::size_t>(count));
    return;
  }
  // An empty table settles on the coordinates form here.
  Coordinates& xyz = OwnCoordinates();
  xyz.reserve(3 * static_cast<std::size_t>(count));
  VOQAdviseHugePages(xyz.data(), xyz.capacity() * sizeof(double));
}

int VOQCldPointTable::Add(const VOQMathPoint& p, int id) {
  double c[3];
  p.GetCoord(c);
  // A table marked asFloat_ can take only coordinates that rounding leaves alone; others need a
  // record to keep their value.
  if (ContinuesIds(id) && (!asFloat_ || FloatExact(c, 1))) {
    if (Size() == 0) firstId_ = id;
    Coordinates& xyz = OwnCoordinates();
    xyz.insert(xyz.end(), c, c + 3);
    ++active_;
    return Size();
  }
  if (!Records()) Materialise();
  Point point;
  point.position = p;
  point.id = id;
  points_.push_back(point);
  ++active_;
  return Size();
}

// Returns the number of the first new point, which is Size() + 1 even when count is 0.
int VOQCldPointTable::AddRange(int count, const double* xyz, int firstId) {
  const int first = Size() + 1;
  if (ContinuesIds(firstId) && (!asFloat_ || FloatExact(xyz, static_cast<std::size_t>(count)))) {
    if (first == 1) firstId_ = firstId;
    Coordinates& own = OwnCoordinates();
    own.reserve(own.size() + 3 * static_cast<std::size_t>(count));
    VOQAdviseHugePages(own.data() + own.size(), (own.capacity() - own.size()) * sizeof(double));
    own.insert(own.end(), xyz, xyz + 3 * static_cast<std::size_t>(count));
    active_ += count;
    return first;
  }
  if (!Records()) Materialise();
  // Each point is written once (a resize would fill the new points, then this loop again).
  points_.reserve(points_.size() + static_cast<std::size_t>(count));
  VOQAdviseHugePages(points_.data() + points_.size(), (points_.capacity() - points_.size()) * sizeof(Point));
  for (int k = 0; k < count; ++k) {
    Point& p = points_.emplace_back();
    p.position = VOQMathPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    // A first identifier of 0 gives 0 to the whole range; 10 with three points gives 10, 11 and
    // 12.
    p.id = firstId == 0 ? 0 : firstId + k;
  }
  active_ += count;
  return first;
}

// An empty table takes over the vector without copying the coordinates; otherwise they are
// appended by AddRange().
int VOQCldPointTable::AdoptRange(Coordinates&& xyz, int firstId) {
  if (Size() == 0 && !lattice_) {
    const int count = static_cast<int>(xyz.size() / 3);
    points_ = {};
    xyz_ = std::make_shared<Coordinates>(std::move(xyz));
    firstId_ = firstId;
    asFloat_ = false;
    active_ = count;
    return 1;
  }
  return AddRange(static_cast<int>(xyz.size() / 3), xyz.data(), firstId);
}

// Takes the other table's points, or just those listed in numbers, renumbering identifiers from
// firstId. Active flags are not carried over, so every point taken counts as active. The new forms
// are built in locals before the members change, so other may be this same table.
void VOQCldPointTable::SharePoints(const VOQCldPointTable& other, int firstId, bool asFloat, Numbers numbers) {
  std::shared_ptr<const VOQCldLattice> lattice;
  std::shared_ptr<const Numbers> selection;
  std::shared_ptr<Coordinates> xyz;
  if (other.lattice_) {
    lattice = other.lattice_;
    // An empty list means the whole table. Through a selection {4, 7, 9}, numbers {3, 1} become
    // lattice numbers {9, 4}.
    if (numbers.empty()) {
      selection = other.selection_;
    } else {
      // Numbers of the other's points become numbers of the lattice's.
      if (other.selection_)
        for (int& k : numbers) k = (*other.selection_)[static_cast<std::size_t>(k - 1)];
      selection = std::make_shared<const Numbers>(std::move(numbers));
    }
  } else if (other.xyz_ && numbers.empty()) {
    xyz = other.xyz_;
  } else {
    const std::size_t n = numbers.empty() ? static_cast<std::size_t>(other.Size()) : numbers.size();
    xyz = std::make_shared<Coordinates>(3 * n);
    for (std::size_t k = 0; k < n; ++k)
      other.PositionAt(numbers.empty() ? static_cast<int>(k) + 1 : numbers[k]).GetCoord(xyz->data() + 3 * k);
  }
  points_ = {};
  lattice_ = std::move(lattice);
  selection_ = std::move(selection);
  xyz_ = std::move(xyz);
  firstId_ = firstId;
  asFloat_ = asFloat || other.asFloat_;
  // Size() depends on the forms just installed, so this comes last.
  active_ = Size();
}

int VOQCldPointTable::Insert(int i, const VOQMathPoint& p, int id) {
  if (i < 1 || i > Size() + 1) return 0;
  // A point in the middle breaks the run of identifiers, so records are needed; later points move
  // up by one number.
  if (!Records()) Materialise();
  Point point;
  point.position = p;
  point.id = id;
  points_.insert(points_.begin() + (i - 1), point);
  ++active_;
  return i;
}

void VOQCldPointTable::SetActive(int i, bool active) {
  if (!Records() && active) return;
  Point& p = At(i);
  // Without this test, setting the same state twice would count twice in active_.
  if (p.active == active) return;
  p.active = active;
  active_ += active ? 1 : -1;
}

// Drops inactive points and closes the gaps in order. The map is indexed by old number, with slot
// 0 unused and 0 for a removed point: four points with the second inactive give {0, 1, 0, 2, 3}.
void VOQCldPointTable::Compact(std::vector<int>* oldToNew) {
  // The coordinates form holds active points only: nothing moves.
  if (xyz_) {
    if (oldToNew) {
      oldToNew->assign(static_cast<std::size_t>(Size()) + 1, 0);
      std::iota(oldToNew->begin() + 1, oldToNew->end(), 1);
    }
    return;
  }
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
  selection_.reset();
  xyz_.reset();
  firstId_ = 0;
  asFloat_ = false;
  points_.clear();
  active_ = 0;
}

VOQMathBox VOQCldPointTable::ComputeBox(VOQThreadPool* pool) const {
  const int n = Size();
  // Takes an inclusive run of point numbers, only reads the table and fills a box of its own.
  auto range = [this](int first, int last) {
    VOQMathBox box;
    if (Records()) {
      for (int i = first; i <= last; ++i) {
        const Point& p = points_[static_cast<std::size_t>(i - 1)];
        if (p.active) box.AddInside(p.position);
      }
    } else {
      for (int i = first; i <= last; ++i) box.AddInside(PositionAt(i));
    }
    return box;
  };
  return VOQCldBoxInRuns(n, pool, range);
}

// In the compact forms the number is computed: firstId_ 10 and identifier 12 give point 3. Records
// are searched in order, so the first of several equal identifiers wins.
int VOQCldPointTable::FindById(int id) const {
  if (!Records()) {
    if (firstId_ == 0) return id == 0 && Size() > 0 ? 1 : 0;
    return id >= firstId_ && id - firstId_ < Size() ? id - firstId_ + 1 : 0;
  }
  for (std::size_t k = 0; k < points_.size(); ++k)
    if (points_[k].id == id) return static_cast<int>(k + 1);
  return 0;
}
