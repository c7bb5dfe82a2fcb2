// A lattice's loops that run in chunks on the thread pool (the node table, the triangle codes
// by rows, the used points, the box, the checks against given points) give what one pass in
// order gives, on a grid of several chunks with voids, copies and overridden triangles, on the
// caller's thread and on pools of several threads.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "VOQCldLattice.h"
#include "VOQThreadPool.h"

namespace {

struct Grid {
  std::shared_ptr<VOQCldLattice> lattice;
  std::vector<char> valid;  // per node
};

// 300 x 290 nodes (several chunks of points and of triangles), a share of them voids.
Grid MakeGrid(double voidShare, bool withCopies, VOQThreadPool* pool) {
  constexpr std::size_t kRows = 300, kColumns = 290;
  const double geo[6] = {1000.0, 2.0, 0.0, 5000.0, 0.0, -2.0};
  Grid grid{std::make_shared<VOQCldLattice>(geo, 1, kRows, kColumns), std::vector<char>(kRows * kColumns, 1)};
  std::mt19937 generator(5);
  std::vector<double> z;
  std::vector<std::uint32_t> nodes;
  for (std::size_t n = 0; n < kRows * kColumns; ++n) {
    if (std::uniform_real_distribution<double>(0.0, 1.0)(generator) < voidShare) {
      grid.valid[n] = 0;
      continue;
    }
    z.push_back(static_cast<double>(n % 97) * 0.5 - 3.0);
    nodes.push_back(static_cast<std::uint32_t>(n));
  }
  if (voidShare == 0.0) nodes.clear();
  grid.lattice->SetSamples(z, nodes, pool);
  EXPECT_TRUE(grid.lattice->SetTriangles(false, true, pool));
  if (withCopies) {
    // A copy of point 1 on the first triangle, and of the last valid point on the last one.
    const int last = grid.lattice->ValidCount();
    grid.lattice->SetCopies({1, last});
    std::array<int, 3> first = grid.lattice->Triangle(1);
    for (int& v : first)
      if (v == 1) v = last + 1;
    grid.lattice->Override(1, first);
    const int t = grid.lattice->TriangleCount();
    std::array<int, 3> end = grid.lattice->Triangle(t);
    end[0] = last + 2;
    grid.lattice->Override(t, end);
  }
  grid.lattice->Finish(pool);
  return grid;
}

}  // namespace

TEST(LatticeChunks, GiveWhatOnePassInOrderGives) {
  struct Case {
    const char* why;
    double voidShare;
    bool withCopies;
  };
  for (const Case& c :
       {Case{"no void", 0.0, false}, Case{"voids", 0.05, false}, Case{"voids and copies", 0.05, true}}) {
    for (std::size_t threads : {0, 1, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << c.why << ", " << threads << " threads (0: no pool)");
      std::unique_ptr<VOQThreadPool> owned = threads ? std::make_unique<VOQThreadPool>(threads) : nullptr;
      VOQThreadPool* pool = owned.get();
      const Grid grid = MakeGrid(c.voidShare, c.withCopies, pool);
      const VOQCldLattice& lattice = *grid.lattice;
      const std::size_t rows = lattice.Rows(), columns = lattice.Columns();

      // The node table and the triangle codes: the squares in row-major order, two triangles
      // for four valid corners, one for three.
      int t = 0;
      for (std::size_t r = 0; r + 1 < rows; ++r)
        for (std::size_t col = 0; col + 1 < columns; ++col) {
          const std::size_t n = r * columns + col;
          const int valid = grid.valid[n] + grid.valid[n + 1] + grid.valid[n + columns] + grid.valid[n + columns + 1];
          const int expected = valid == 4 ? 2 : (valid == 3 ? 1 : 0);
          const auto [first, count] = lattice.SquareTriangles(r * (columns - 1) + col);
          ASSERT_EQ(count, expected) << "square " << r << " " << col;
          if (count > 0) {
            ASSERT_EQ(first, t + 1);
          }
          t += count;
        }
      ASSERT_EQ(t, lattice.TriangleCount());
      for (std::size_t n = 0; n < rows * columns; ++n)
        if (const int v = lattice.PointOfNode(n)) {
          ASSERT_EQ(lattice.NodeOf(v), n);
        }

      // Used points and the box, against one pass.
      std::vector<bool> used(static_cast<std::size_t>(lattice.PointCount()) + 1, false);
      for (int k = 1; k <= lattice.TriangleCount(); ++k)
        for (int v : lattice.Triangle(k)) used[static_cast<std::size_t>(v)] = true;
      VOQMathBox box;
      for (int v = 1; v <= lattice.PointCount(); ++v) {
        ASSERT_EQ(lattice.IsUsed(v), used[static_cast<std::size_t>(v)]) << "point " << v;
        box.AddInside(lattice.Position(v));
      }
      const VOQMathBox chunked = lattice.Box(pool);
      double a[6], b[6];
      box.GetLimits(a[0], a[1], a[2], a[3], a[4], a[5]);
      chunked.GetLimits(b[0], b[1], b[2], b[3], b[4], b[5]);
      for (int k = 0; k < 6; ++k) EXPECT_EQ(std::bit_cast<std::uint64_t>(a[k]), std::bit_cast<std::uint64_t>(b[k]));

      // The checks: the lattice's own points and triangles match; one bit off in the last
      // chunk does not.
      std::vector<double> x, y, zs;
      std::vector<int> corners;
      for (int v = 1; v <= lattice.PointCount(); ++v) {
        const VOQMathPoint p = lattice.Position(v);
        x.push_back(p.GetX()), y.push_back(p.GetY()), zs.push_back(p.GetZ());
      }
      for (int k = 1; k <= lattice.TriangleCount(); ++k)
        for (int v : lattice.Triangle(k)) corners.push_back(v);
      EXPECT_TRUE(lattice.Matches(x, y, zs, corners, pool));
      y[y.size() - 2] = std::nextafter(y[y.size() - 2], 0.0);
      EXPECT_FALSE(lattice.MatchesPoints(x, y, zs, pool));
      y[y.size() - 2] = lattice.Position(lattice.PointCount() - 1).GetY();
      std::swap(corners[corners.size() - 4], corners[corners.size() - 5]);
      EXPECT_FALSE(lattice.Matches(x, y, zs, corners, pool));
    }
  }
}
