#pragma once
// The points and triangles of a raster's mesh, implied by its grid instead of stored: the
// grid's georeferencing (six affine coefficients, as GDAL gives them), the sampling step, a
// height per valid sample, which grid nodes are valid, and the order in which the importer
// numbered the triangles of the grid squares. A VOQCldPointTable and a VOQCldPolyMesh built
// on one answer every query exactly as the stored points and triangles the importer would
// otherwise have made (same numbers, same order, same coordinates to the bit): the importer
// builds the lattice from those stored arrays and keeps it only when it reproduces them
// (Matches).
//
// Point k (from 1) of the first ValidCount() is the k-th valid node in row-major order; the
// points after them are copies of earlier ones (vertices split where triangle fans meet at
// one node). Position of node (row r, column c), in the file's units: px = c * step + 0.5,
// py = r * step + 0.5, x = g0 + px g1 + py g2, y = g3 + px g4 + py g5, z the sample's
// height, each then multiplied by the scale (1 until Scale). Triangles: the grid squares in
// row-major order, two for a square of four valid corners, (a, d, e) then (a, e, b) for its
// corners a (r, c), b (r, c + 1), d (r + 1, c), e (r + 1, c + 1), one for a square of three
// (its valid corners in the order a, b, e, d), the last two corners swapped as SetTriangles
// says for each kind; a few triangles may carry other corners (Override).
//
// The loops over the whole grid (SetSamples, SetTriangles, Finish, Matches, Box) run in
// chunks of 65,536 items on the caller's pool when one is given (its thread count is the
// caller's choice), else on the caller's thread; the results are the same either way.
//
// Immutable once shared; about 8 bytes per sample for a grid without voids, 24 with voids
// (a node per point, a point per node, a code per triangle), against 72 stored.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "VOQMathBox.h"
#include "VOQMathPoint.h"
#include "VOQUninitialisedAllocator.h"

class VOQThreadPool;

class VOQCldLattice {
 public:
  // Heights as the raster reader fills them (on several threads, without zeroing first).
  using HeightArray = std::vector<double, VOQUninitialisedAllocator<double>>;

  // rows x columns kept nodes, `step` file pixels apart; geo as GDAL's geotransform.
  VOQCldLattice(const double geo[6], std::size_t step, std::size_t rows, std::size_t columns);

  // The position of node (row, column), in the file's units: what the raster reader gives its
  // samples and Position gives the lattice's points, one expression for both.
  static void NodePosition(const double geo[6], double step, std::size_t row, std::size_t column, double& x,
                           double& y) {
    const double px = static_cast<double>(column) * step + 0.5;
    const double py = static_cast<double>(row) * step + 0.5;
    x = geo[0] + px * geo[1] + py * geo[2];
    y = geo[3] + px * geo[4] + py * geo[5];
  }

  // The valid nodes in row-major order with their heights (node index row * columns +
  // column, ascending); `nodes` empty when every node is valid.
  void SetSamples(HeightArray z, std::vector<std::uint32_t> nodes, VOQThreadPool* pool = nullptr);
  void SetSamples(const std::vector<double>& z, std::vector<std::uint32_t> nodes, VOQThreadPool* pool = nullptr) {
    SetSamples(HeightArray(z.begin(), z.end()), std::move(nodes), pool);
  }
  // Appends points that copy points `of` (numbers from 1).
  void SetCopies(std::vector<int> of) { copies_ = std::move(of); }
  // The grid's triangles from the valid nodes, with the orientation given (true: the last
  // two corners of every triangle swapped; `singlesSwapped` for the triangles of squares of
  // three valid corners, whose order a, b, e, d turns the other way). False, nothing kept,
  // when the grid is too large for the codes (2^30 squares). In bands of rows.
  bool SetTriangles(bool swapped, VOQThreadPool* pool = nullptr) { return SetTriangles(swapped, swapped, pool); }
  bool SetTriangles(bool swapped, bool singlesSwapped, VOQThreadPool* pool = nullptr);
  // Gives triangle t (from 1) the corners v.
  void Override(int t, const std::array<int, 3>& v);
  // Notes which points the triangles use; after the triangles and their overrides. A grid
  // without void, copy or override uses every point.
  void Finish(VOQThreadPool* pool = nullptr);
  // Multiplies every coordinate by s from now on (x * s, as the caller would); before Box.
  void Scale(double s) { scale_ = s; }
  // The identifier of point 1; point k has firstId + k - 1 (0 for all when firstId is 0).
  void SetFirstId(int firstId) { firstId_ = firstId; }

  // True when the lattice gives exactly the points x, y, z and `triangles` (3 vertex numbers
  // per triangle, from 1): every bit of every coordinate, every corner in order.
  template <class Values>
  bool Matches(const Values& x, const Values& y, const Values& z, const std::vector<int>& triangles,
               VOQThreadPool* pool = nullptr) const {
    return triangles.size() == 3 * static_cast<std::size_t>(triangleCount_) && MatchesPoints(x, y, z, pool) &&
           MatchesTriangles(triangles.data(), pool);
  }
  // True when the lattice gives exactly the points x, y, z (every bit); z may be empty when
  // the lattice holds the heights it was given (only x and y are then compared).
  template <class Values>
  bool MatchesPoints(const Values& x, const Values& y, const Values& z, VOQThreadPool* pool = nullptr) const {
    const std::size_t points = static_cast<std::size_t>(PointCount());
    return x.size() == points && y.size() == points && (z.empty() || z.size() == points) &&
           MatchesPoints(x.data(), y.data(), z.empty() ? nullptr : z.data(), pool);
  }
  // The box of the points (as VOQMathBox::AddInside of each in order would make it), made on
  // the first call (on that call's pool).
  VOQMathBox Box(VOQThreadPool* pool = nullptr) const;

  std::size_t Rows() const { return rows_; }
  std::size_t Columns() const { return columns_; }
  int PointCount() const { return static_cast<int>(z_.size() + copies_.size()); }
  int ValidCount() const { return static_cast<int>(z_.size()); }
  int TriangleCount() const { return triangleCount_; }
  int FirstId() const { return firstId_; }
  // True for a grid without void, copy or override: every square gives its two triangles, so
  // the mesh is manifold (an edge in two triangles at most, one fan around each vertex),
  // consistently oriented and in one piece.
  bool IsFullGrid() const {
    return nodes_.empty() && copies_.empty() && overrides_.empty() && triangleCount_ > 0;
  }
  // Point i, 1 <= i <= PointCount() (the caller's).
  VOQMathPoint Position(int i) const;
  int Id(int i) const { return firstId_ == 0 ? 0 : firstId_ + i - 1; }
  // The number of the point of identifier id, 0 when none.
  int FindById(int id) const;
  // Triangle t, 1 <= t <= TriangleCount() (the caller's).
  std::array<int, 3> Triangle(int t) const;
  // The point at node (row * Columns() + column), 0 for a void; the node of valid point i
  // (1 <= i <= ValidCount()).
  int PointOfNode(std::size_t node) const { return PointAt(node); }
  std::size_t NodeOf(int i) const {
    return nodes_.empty() ? static_cast<std::size_t>(i - 1) : nodes_[static_cast<std::size_t>(i - 1)];
  }
  // The number of the first triangle of grid square (row * (Columns() - 1) + column) and the
  // square's triangle count (0 to 2); after SetTriangles. O(log T).
  std::pair<int, int> SquareTriangles(std::size_t square) const;
  // True when a triangle uses point i.
  bool IsUsed(int i) const;
  // The lattice of the points i with kept[i] != 0 (kept has PointCount() + 1 entries) and of
  // the triangles whose first corner is kept, numbered in order from 1, with the scale but
  // without identifiers: the mesh that a copy of that part would store. Null when the part is
  // no lattice of this grid (a copy kept without the point it repeats, or triangles that the
  // kept points' squares do not give; the part's own triangles must then be connected, as
  // those of a part of the mesh are). O(P + T), the part's own loops on `pool` when given.
  std::shared_ptr<VOQCldLattice> Part(const std::vector<char>& kept, VOQThreadPool* pool = nullptr) const;
  // The height array, for prefetching.
  const double* Heights() const { return z_.data(); }

 private:
  std::array<int, 3> Implied(std::uint32_t code) const;
  bool MatchesPoints(const double* x, const double* y, const double* z, VOQThreadPool* pool) const;
  bool MatchesTriangles(const int* triangles, VOQThreadPool* pool) const;
  int PointAt(std::size_t node) const;
  double geo_[6];
  double step_;
  std::size_t rows_, columns_;
  double scale_ = 1.0;
  int firstId_ = 0;
  HeightArray z_;
  std::vector<std::uint32_t> nodes_;     // node of each valid point; empty: point k is node k - 1
  // Point of each node, 0 for a void; empty without voids.
  std::vector<int, VOQUninitialisedAllocator<int>> pointAt_;
  std::vector<int> copies_;              // the point each copy repeats
  // Square * 4 + kind per triangle (3: overridden); empty without voids.
  std::vector<std::uint32_t, VOQUninitialisedAllocator<std::uint32_t>> codes_;
  std::vector<bool> used_;               // per point from 1; empty: every point is used
  std::vector<std::pair<int, std::array<int, 3>>> overrides_;  // ascending triangle numbers
  int triangleCount_ = 0;
  bool swapped_ = false;
  bool singlesSwapped_ = false;
  mutable std::once_flag boxed_;
  mutable VOQMathBox box_;
};
