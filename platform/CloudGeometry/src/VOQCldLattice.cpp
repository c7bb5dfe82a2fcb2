/*
 * Represents a triangulated height grid compactly: positions are computed from node indices, and
 * triangles from codes of square * 4 + kind. SetSamples comes before SetTriangles, which needs to
 * know the nodes that have points; Override then replaces single triangles, and Finish records the
 * vertices in use. Points and triangles are numbered from 1, nodes and squares from 0. Empty
 * arrays have a meaning: no nodes_ is a full grid, no used_ means all points are used. Loops run
 * in chunks on the pool, each writing its own range or atomics.
 */
#include "VOQCldLattice.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "VOQThreadPool.h"

namespace {

// Items of a chunk of the lattice's loops (VOQThreadPool::ForRange): a small grid is one
// chunk, on the caller's thread.
constexpr std::size_t kChunk = std::size_t{1} << 16;

}  // namespace

VOQCldLattice::VOQCldLattice(const double geo[6], std::size_t step, std::size_t rows, std::size_t columns)
    : step_(static_cast<double>(step)), rows_(rows), columns_(columns) {
  std::copy(geo, geo + 6, geo_);
}

// An empty nodes means one height for each node, in row order. Otherwise nodes[k] is the node of
// point k + 1, and pointAt_ is the inverse with 0 for a node without a point: nodes {2, 5} give
// pointAt_[2] = 1 and pointAt_[5] = 2.
void VOQCldLattice::SetSamples(HeightArray z, std::vector<std::uint32_t> nodes, VOQThreadPool* pool) {
  z_ = std::move(z);
  nodes_ = std::move(nodes);
  pointAt_.clear();
  if (!nodes_.empty()) {
    pointAt_.resize(rows_ * columns_);
    VOQThreadPool::ForRange(pool, pointAt_.size(), kChunk, [&](std::size_t begin, std::size_t end) {
      std::fill(pointAt_.begin() + static_cast<std::ptrdiff_t>(begin),
                pointAt_.begin() + static_cast<std::ptrdiff_t>(end), 0);
    });
    // Nodes ascend: the points of a chunk write nodes no other chunk writes.
    VOQThreadPool::ForRange(pool, nodes_.size(), kChunk, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) pointAt_[nodes_[k]] = static_cast<int>(k) + 1;
    });
  }
}

int VOQCldLattice::PointAt(std::size_t node) const {
  return pointAt_.empty() ? static_cast<int>(node) + 1 : pointAt_[node];
}

bool VOQCldLattice::SetTriangles(bool swapped, bool singlesSwapped, VOQThreadPool* pool) {
  swapped_ = swapped;
  singlesSwapped_ = singlesSwapped;
  codes_.clear();
  triangleCount_ = 0;
  if (rows_ < 2 || columns_ < 2) return true;
  const std::size_t squares = (rows_ - 1) * (columns_ - 1);
  // Keeps both numberings in range: with 2^30 - 1 squares the highest code is 2^32 - 1, which fits
  // 32 bits, and the triangle count is 2^31 - 2, which fits an int.
  if (squares >= (std::size_t{1} << 30)) return false;
  // On a full grid the codes follow from the triangle number, so none are stored.
  if (pointAt_.empty()) {
    triangleCount_ = static_cast<int>(2 * squares);
    return true;
  }
  // The triangles of each row of squares: counted, then written from the row's first code on.
  const auto row = [this](std::size_t r, std::uint32_t* out) {
    std::size_t count = 0;
    for (std::size_t c = 0; c + 1 < columns_; ++c) {
      const std::size_t n = r * columns_ + c;
      const int valid = (pointAt_[n] != 0) + (pointAt_[n + 1] != 0) + (pointAt_[n + columns_] != 0) +
                        (pointAt_[n + columns_ + 1] != 0);
      const auto square = static_cast<std::uint32_t>(r * (columns_ - 1) + c);
      if (valid == 4) {
        if (out) out[count] = square * 4, out[count + 1] = square * 4 + 1;
        count += 2;
      } else if (valid == 3) {
        if (out) out[count] = square * 4 + 2;
        ++count;
      }
    }
    return count;
  };
  std::vector<std::size_t> first(rows_, 0);
  // Chunks of whole rows of squares, about kChunk squares each.
  const std::size_t rowsPerChunk = std::max<std::size_t>(1, kChunk / columns_);
  const auto byRows = [&](auto&& f) {
    VOQThreadPool::ForRange(pool, rows_ - 1, rowsPerChunk, [&](std::size_t r0, std::size_t r1) {
      for (std::size_t r = r0; r < r1; ++r) f(r);
    });
  };
  byRows([&](std::size_t r) { first[r + 1] = row(r, nullptr); });
  // Turns counts into start positions: rows with 2, 1 and 4 triangles give first = 0, 2, 3, 7.
  // Each row then writes its own part of codes_, and the codes come out in square order.
  for (std::size_t r = 1; r < rows_; ++r) first[r] += first[r - 1];
  codes_.resize(first.back());
  byRows([&](std::size_t r) { row(r, codes_.data() + first[r]); });
  triangleCount_ = static_cast<int>(codes_.size());
  // Rebuilding the codes lost the marks of existing overrides, and Triangle would pass over them
  // without these.
  for (const auto& [t, corners] : overrides_)
    if (t <= triangleCount_) codes_[static_cast<std::size_t>(t - 1)] |= 3;
  return true;
}

std::pair<int, int> VOQCldLattice::SquareTriangles(std::size_t square) const {
  // Without codes, square 3 of a full grid has triangles 7 and 8. A grid with gaps and no codes
  // has no triangles.
  if (codes_.empty()) return {static_cast<int>(2 * square) + 1, pointAt_.empty() ? 2 : 0};
  const auto code = static_cast<std::uint32_t>(square * 4);
  // The key is the lowest code a square can have, so the search also holds for codes marked with
  // kind 3: square 5 spans 20 to 23, and square 4 ends at 19.
  const auto at = std::lower_bound(codes_.begin(), codes_.end(), code);
  int count = 0;
  for (auto k = at; k != codes_.end() && (*k >> 2) == square; ++k) ++count;
  return {static_cast<int>(at - codes_.begin()) + 1, count};
}

void VOQCldLattice::Override(int t, const std::array<int, 3>& v) {
  // Kind 3 marks the code of a triangle with corners of its own: reading the others costs no
  // search.
  if (!codes_.empty()) codes_[static_cast<std::size_t>(t - 1)] |= 3;
  // overrides_ stays sorted by triangle number for the binary searches. Ascending calls append at
  // the end; a lower number is inserted in place, and a repeated one replaces its corners.
  if (!overrides_.empty() && overrides_.back().first >= t) {
    const auto at = std::lower_bound(overrides_.begin(), overrides_.end(), t,
                                     [](const auto& o, int key) { return o.first < key; });
    if (at != overrides_.end() && at->first == t) {
      at->second = v;
      return;
    }
    overrides_.insert(at, {t, v});
    return;
  }
  overrides_.push_back({t, v});
}

void VOQCldLattice::Finish(VOQThreadPool* pool) {
  used_.clear();
  // Every node of a grid of two rows and columns or more is a corner of a square.
  if (nodes_.empty() && copies_.empty() && overrides_.empty() && triangleCount_ > 0) return;
  const std::size_t points = static_cast<std::size_t>(PointCount()) + 1;
  // Chunks may mark the same vertex, so the marks are atomic bytes; the bits of a vector<bool>
  // share storage and are filled afterwards on one thread.
  std::unique_ptr<std::atomic<std::uint8_t>[]> used(new std::atomic<std::uint8_t>[points]());
  const auto triangleCount = static_cast<std::size_t>(triangleCount_);
  VOQThreadPool::ForRange(pool, triangleCount, kChunk, [&](std::size_t begin, std::size_t end) {
    for (std::size_t t = begin; t < end; ++t)
      for (int v : Triangle(static_cast<int>(t) + 1))
        used[static_cast<std::size_t>(v)].store(1, std::memory_order_relaxed);
  });
  std::vector<bool> marks(points, false);
  std::size_t count = 0;
  for (std::size_t v = 1; v < points; ++v)
    if (used[v].load(std::memory_order_relaxed) != 0) {
      marks[v] = true;
      ++count;
    }
  // When all points are used, used_ stays empty and IsUsed answers true without a look-up.
  if (count != points - 1) used_ = std::move(marks);
}

std::array<int, 3> VOQCldLattice::Implied(std::uint32_t code) const {
  // Undoes the code. With 4 columns, code 21 is square 5, kind 1, so r = 1, c = 2 and n = 6; on a
  // full grid a, b, d, e are 7, 8, 11, 12, and the unswapped triangle is 7, 12, 8.
  const std::size_t square = code >> 2, r = square / (columns_ - 1), c = square % (columns_ - 1);
  const std::size_t n = r * columns_ + c;
  const int a = PointAt(n), b = PointAt(n + 1), d = PointAt(n + columns_), e = PointAt(n + columns_ + 1);
  std::array<int, 3> t{};
  switch (code & 3) {
    case 0:
      t = {a, d, e};
      break;
    case 1:
      t = {a, e, b};
      break;
    // Goes round the square and skips the missing corner; exactly three corners must be valid, or
    // t would not be filled properly.
    default: {
      int k = 0;
      for (int v : {a, b, e, d})
        if (v != 0) t[static_cast<std::size_t>(k++)] = v;
    }
  }
  // Exchanging two corners reverses the winding. The walk a, b, e, d turns the opposite way from
  // kinds 0 and 1, so single triangles have a flag of their own.
  if ((code & 3) == 2 ? singlesSwapped_ : swapped_) std::swap(t[1], t[2]);
  return t;
}

std::array<int, 3> VOQCldLattice::Triangle(int t) const {
  const auto i = static_cast<std::uint32_t>(t - 1);
  // With stored codes, the mark alone decides whether a search is needed; without codes, any
  // triangle may have an override.
  if (!overrides_.empty() && (codes_.empty() || (codes_[i] & 3) == 3)) {
    const auto at = std::lower_bound(overrides_.begin(), overrides_.end(), t,
                                     [](const auto& o, int key) { return o.first < key; });
    if (at != overrides_.end() && at->first == t) return at->second;
  }
  // On a full grid the code comes from the number: triangle 12 has i = 11, giving (5 << 2) | 1 =
  // 21.
  return Implied(codes_.empty() ? ((i >> 1) << 2) | (i & 1) : codes_[i]);
}

VOQMathPoint VOQCldLattice::Position(int i) const {
  std::size_t k = static_cast<std::size_t>(i - 1);
  // Points past the heights are copies that share an earlier point's position. With 10 heights,
  // point 12 reads copies_[1]; if that holds 4, the height is z_[3].
  if (k >= z_.size()) k = static_cast<std::size_t>(copies_[k - z_.size()] - 1);
  const std::size_t node = nodes_.empty() ? k : nodes_[k];
  double x, y;
  NodePosition(geo_, step_, node / columns_, node % columns_, x, y);
  const double z = z_[k];
  if (scale_ == 1.0) return VOQMathPoint(x, y, z);
  return VOQMathPoint(x * scale_, y * scale_, z * scale_);
}

int VOQCldLattice::FindById(int id) const {
  const int n = PointCount();
  // With firstId_ 0, only identifier 0 finds anything, and that is the first point. Otherwise
  // identifiers are consecutive: from 100 with 5 points, 103 gives point 4 and 105 gives 0.
  if (firstId_ == 0) return id == 0 && n > 0 ? 1 : 0;
  if (id < firstId_ || id - firstId_ >= n) return 0;
  return id - firstId_ + 1;
}

bool VOQCldLattice::IsUsed(int i) const { return used_.empty() || used_[static_cast<std::size_t>(i)]; }

// The caller must supply three corners for each of the triangleCount_ triangles; the length cannot
// be checked here. The shared flag lets other chunks stop early.
bool VOQCldLattice::MatchesTriangles(const int* triangles, VOQThreadPool* pool) const {
  std::atomic<bool> differs{false};
  const auto triangleCount = static_cast<std::size_t>(triangleCount_);
  VOQThreadPool::ForRange(pool, triangleCount, kChunk, [&](std::size_t begin, std::size_t end) {
    for (std::size_t t = begin; t < end && !differs.load(std::memory_order_relaxed); ++t) {
      const std::array<int, 3> v = Triangle(static_cast<int>(t) + 1);
      for (std::size_t c = 0; c < 3; ++c)
        if (v[c] != triangles[3 * t + c]) differs.store(true, std::memory_order_relaxed);
    }
  });
  return !differs.load();
}

bool VOQCldLattice::MatchesPoints(const double* x, const double* y, const double* z, VOQThreadPool* pool) const {
  std::atomic<bool> differs{false};
  // Compares bit patterns, so 0 and -0 differ and a NaN equals itself; a match means the
  // coordinates can be reproduced exactly. A null z leaves the heights out.
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  const auto pointCount = static_cast<std::size_t>(PointCount());
  VOQThreadPool::ForRange(pool, pointCount, kChunk, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end && !differs.load(std::memory_order_relaxed); ++k) {
      const VOQMathPoint p = Position(static_cast<int>(k) + 1);
      if (!same(p.GetX(), x[k]) || !same(p.GetY(), y[k]) || (z && !same(p.GetZ(), z[k])))
        differs.store(true, std::memory_order_relaxed);
    }
  });
  return !differs.load();
}

VOQMathBox VOQCldLattice::Box(VOQThreadPool* pool) const {
  // Computed once, by the first caller; later calls give the same box, so points and scale must be
  // final by then.
  std::call_once(boxed_, [this, pool] {
    const std::size_t points = static_cast<std::size_t>(PointCount());
    std::vector<VOQMathBox> boxes((points + kChunk - 1) / kChunk);
    VOQThreadPool::ForRange(pool, points, kChunk, [&](std::size_t begin, std::size_t end) {
      VOQMathBox& box = boxes[begin / kChunk];
      for (std::size_t k = begin; k < end; ++k) box.AddInside(Position(static_cast<int>(k) + 1));
    });
    // In chunk order: the box's ties (0 and -0) keep the first point's, as one pass would.
    for (const VOQMathBox& box : boxes) box_.AddInside(box);
  });
  return box_;
}

std::shared_ptr<VOQCldLattice> VOQCldLattice::Part(const std::vector<char>& kept, VOQThreadPool* pool) const {
  const std::size_t points = static_cast<std::size_t>(PointCount()), valid = z_.size();
  // kept is indexed by point number, with slot 0 unused. Null, here and below, means that the
  // selection cannot be expressed as a lattice.
  if (kept.size() != points + 1) return nullptr;
  std::vector<int> number(points + 1, 0);
  HeightArray z;
  std::vector<std::uint32_t> nodes;
  std::vector<int> copies;
  int next = 0;
  for (std::size_t i = 1; i <= valid; ++i)
    if (kept[i]) {
      number[i] = ++next;
      z.push_back(z_[i - 1]);
      nodes.push_back(static_cast<std::uint32_t>(NodeOf(static_cast<int>(i))));
    }
  for (std::size_t i = valid + 1; i <= points; ++i)
    if (kept[i]) {
      number[i] = ++next;
      // A copy needs its original in the part, since it has no height of its own.
      const int of = number[static_cast<std::size_t>(copies_[i - valid - 1])];
      if (of == 0) return nullptr;
      copies.push_back(of);
    }
  // All nodes kept is a full grid again, which is expressed by an empty list.
  if (nodes.size() == rows_ * columns_) nodes.clear();
  auto part = std::make_shared<VOQCldLattice>(geo_, static_cast<std::size_t>(step_), rows_, columns_);
  part->SetSamples(std::move(z), std::move(nodes), pool);
  const std::size_t copyCount = copies.size();
  part->SetCopies(std::move(copies));
  if (!part->SetTriangles(swapped_, singlesSwapped_, pool)) return nullptr;
  part->Scale(scale_);
  // The kept triangles in order against the part's own; split vertices change a few.
  int t2 = 0;
  std::size_t overrides = 0;
  for (int t = 1; t <= triangleCount_; ++t) {
    std::array<int, 3> v = Triangle(t);
    // The first corner decides whether a triangle belongs to the part; one whose other corners are
    // not all kept ends the attempt.
    if (!kept[static_cast<std::size_t>(v[0])]) continue;
    for (int& corner : v)
      if ((corner = number[static_cast<std::size_t>(corner)]) == 0) return nullptr;
    if (++t2 > part->triangleCount_) return nullptr;
    if (part->Triangle(t2) == v) continue;
    // Limits how far the part may differ from its implied triangles: 2 copies and 3 source
    // overrides allow 35, and the 36th gives null.
    if (++overrides > copyCount * 8 + overrides_.size() + 16) return nullptr;
    part->Override(t2, v);
  }
  // Fewer kept triangles than the part implies would leave it with triangles that were not
  // selected.
  if (t2 != part->triangleCount_) return nullptr;
  part->Finish(pool);
  return part;
}
