#include "VOQCldLattice.h"

#include <algorithm>
#include <bit>

VOQCldLattice::VOQCldLattice(const double geo[6], std::size_t step, std::size_t rows, std::size_t columns)
    : step_(static_cast<double>(step)), rows_(rows), columns_(columns) {
  std::copy(geo, geo + 6, geo_);
}

void VOQCldLattice::SetSamples(std::vector<double> z, std::vector<std::uint32_t> nodes) {
  z_ = std::move(z);
  nodes_ = std::move(nodes);
  pointAt_.clear();
  if (!nodes_.empty()) {
    pointAt_.assign(rows_ * columns_, 0);
    for (std::size_t k = 0; k < nodes_.size(); ++k) pointAt_[nodes_[k]] = static_cast<int>(k) + 1;
  }
}

int VOQCldLattice::PointAt(std::size_t node) const {
  return pointAt_.empty() ? static_cast<int>(node) + 1 : pointAt_[node];
}

bool VOQCldLattice::SetTriangles(bool swapped) {
  swapped_ = swapped;
  codes_.clear();
  triangleCount_ = 0;
  if (rows_ < 2 || columns_ < 2) return true;
  const std::size_t squares = (rows_ - 1) * (columns_ - 1);
  if (squares >= (std::size_t{1} << 30)) return false;
  if (pointAt_.empty()) {
    triangleCount_ = static_cast<int>(2 * squares);
    return true;
  }
  for (std::size_t r = 0; r + 1 < rows_; ++r)
    for (std::size_t c = 0; c + 1 < columns_; ++c) {
      const std::size_t n = r * columns_ + c;
      const int valid = (pointAt_[n] != 0) + (pointAt_[n + 1] != 0) + (pointAt_[n + columns_] != 0) +
                        (pointAt_[n + columns_ + 1] != 0);
      const auto square = static_cast<std::uint32_t>(r * (columns_ - 1) + c);
      if (valid == 4) {
        codes_.push_back(square * 4);
        codes_.push_back(square * 4 + 1);
      } else if (valid == 3) {
        codes_.push_back(square * 4 + 2);
      }
    }
  triangleCount_ = static_cast<int>(codes_.size());
  return true;
}

void VOQCldLattice::Override(int t, const std::array<int, 3>& v) {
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

void VOQCldLattice::Finish() {
  used_.clear();
  std::vector<bool> used(static_cast<std::size_t>(PointCount()) + 1, false);
  std::size_t count = 0;
  for (int t = 1; t <= triangleCount_; ++t)
    for (int v : Triangle(t))
      if (!used[static_cast<std::size_t>(v)]) {
        used[static_cast<std::size_t>(v)] = true;
        ++count;
      }
  if (count != static_cast<std::size_t>(PointCount())) used_ = std::move(used);
}

std::array<int, 3> VOQCldLattice::Implied(std::uint32_t code) const {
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
    default: {
      int k = 0;
      for (int v : {a, b, e, d})
        if (v != 0) t[static_cast<std::size_t>(k++)] = v;
    }
  }
  if (swapped_) std::swap(t[1], t[2]);
  return t;
}

std::array<int, 3> VOQCldLattice::Triangle(int t) const {
  if (!overrides_.empty()) {
    const auto at = std::lower_bound(overrides_.begin(), overrides_.end(), t,
                                     [](const auto& o, int key) { return o.first < key; });
    if (at != overrides_.end() && at->first == t) return at->second;
  }
  const auto i = static_cast<std::uint32_t>(t - 1);
  return Implied(codes_.empty() ? ((i >> 1) << 2) | (i & 1) : codes_[i]);
}

VOQMathPoint VOQCldLattice::Position(int i) const {
  std::size_t k = static_cast<std::size_t>(i - 1);
  if (k >= z_.size()) k = static_cast<std::size_t>(copies_[k - z_.size()] - 1);
  const std::size_t node = nodes_.empty() ? k : nodes_[k];
  // The reader's expressions, term for term.
  const double px = static_cast<double>(node % columns_) * step_ + 0.5;
  const double py = static_cast<double>(node / columns_) * step_ + 0.5;
  const double x = geo_[0] + px * geo_[1] + py * geo_[2];
  const double y = geo_[3] + px * geo_[4] + py * geo_[5];
  const double z = z_[k];
  if (scale_ == 1.0) return VOQMathPoint(x, y, z);
  return VOQMathPoint(x * scale_, y * scale_, z * scale_);
}

int VOQCldLattice::FindById(int id) const {
  const int n = PointCount();
  if (firstId_ == 0) return id == 0 && n > 0 ? 1 : 0;
  if (id < firstId_ || id - firstId_ >= n) return 0;
  return id - firstId_ + 1;
}

bool VOQCldLattice::IsUsed(int i) const { return used_.empty() || used_[static_cast<std::size_t>(i)]; }

bool VOQCldLattice::Matches(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                            const std::vector<int>& triangles) const {
  if (triangles.size() != 3 * static_cast<std::size_t>(triangleCount_) || !MatchesPoints(x, y, z)) return false;
  for (int t = 1; t <= triangleCount_; ++t) {
    const std::array<int, 3> v = Triangle(t);
    for (std::size_t c = 0; c < 3; ++c)
      if (v[c] != triangles[3 * static_cast<std::size_t>(t - 1) + c]) return false;
  }
  return true;
}

bool VOQCldLattice::MatchesPoints(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& z) const {
  const std::size_t points = z.size();
  if (x.size() != points || y.size() != points || points != static_cast<std::size_t>(PointCount())) return false;
  for (std::size_t k = 0; k < points; ++k) {
    const VOQMathPoint p = Position(static_cast<int>(k) + 1);
    if (std::bit_cast<std::uint64_t>(p.GetX()) != std::bit_cast<std::uint64_t>(x[k]) ||
        std::bit_cast<std::uint64_t>(p.GetY()) != std::bit_cast<std::uint64_t>(y[k]) ||
        std::bit_cast<std::uint64_t>(p.GetZ()) != std::bit_cast<std::uint64_t>(z[k]))
      return false;
  }
  return true;
}
