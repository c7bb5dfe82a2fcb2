/*
 * Exercises a grid that sorts points into cells as seen along a direction, in three uses: thinning
 * a list to points that lie apart, numbering the occupied cells, and finding the nearest stored
 * point. Filtering needs just the resolution and direction given to the constructor and leaves the
 * grid empty, whereas add stores points that cellOf, findCell and nearest then consult. The
 * expected values follow from the cell size by hand, and the last test pins the arguments that are
 * refused by exception.
 */
#include "VOQPointHashGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {
using P = VOQPointHashGrid::Point;
using Flags = std::vector<std::uint8_t>;

struct FilterCase {
  const char* why;
  double resolution;
  P direction;
  std::vector<P> points;
  // One flag per entry of points, in the same order: 1 for kept, 0 for dropped.
  Flags kept;
};

TEST(VOQPointHashGrid, FilterKeepsPointsFarFromEveryEarlierKeptPoint) {
  // In the first case 0.9 and 1.1 fall in cells 0 and 1 on both axes although the points are about
  // 0.28 apart, so a search of one cell would miss the repeat. In the chain case c is 0.8 from b
  // but 1.6 from a, and b no longer counts once dropped.
  const std::vector<FilterCase> cases = {
      {"a repeat within the resolution is dropped, across a cell border too", 1.0, {0, 0, 1},
       {{0.9, 0.9, 0}, {1.1, 1.1, 0}, {5, 5, 0}}, {1, 0, 1}},
      {"exactly at the resolution counts as within", 1.0, {0, 0, 1}, {{0, 0, 0}, {1, 0, 0}}, {1, 0}},
      {"just beyond the resolution is kept", 1.0, {0, 0, 1}, {{0, 0, 0}, {1.000001, 0, 0}}, {1, 1}},
      {"distance is taken in plan: a point straight above is a repeat", 0.5, {0, 0, 1},
       {{3, 3, 0}, {3, 3, 100}}, {1, 0}},
      {"a dropped point does not drop the next one (chain a-b-c, only b within of a)", 1.0, {0, 0, 1},
       {{0, 0, 0}, {0.8, 0, 0}, {1.6, 0, 0}}, {1, 0, 1}},
      {"along x, points differing in x only are repeats; in y they are not", 0.5, {1, 0, 0},
       {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}, {1, 0, 1}},
      {"an oblique direction: points along it repeat", 0.1, {1, 1, 1}, {{0, 0, 0}, {2, 2, 2}, {2, 2, 0}}, {1, 0, 1}},
      {"around zero: cells -1 and 0 are neighbours", 1.0, {0, 0, 1},
       {{-0.4, 0, 0}, {0.4, 0, 0}, {-1.5, 0, 0}}, {1, 0, 1}},
  };
  for (const auto& c : cases) {
    const VOQPointHashGrid grid(c.resolution, c.direction);
    EXPECT_EQ(grid.filter(c.points), c.kept) << c.why;
    EXPECT_EQ(grid.size(), 0u) << c.why << ": filtering stores nothing";
  }
}

TEST(VOQPointHashGrid, PartitionNumbersCellsInOrderOfFirstUse) {
  VOQPointHashGrid grid(2.0);
  // With cells of size 2, -0.1 belongs to cell -1. Rounding toward zero instead of down would put
  // it in cell 0 and give it number 0 rather than 2.
  const std::vector<P> pts = {{0.5, 0.5, 0}, {5, 1, 0}, {1.9, 1.9, 7}, {-0.1, 0.5, 0}, {4.1, 0.1, 0}};
  // cells: (0,0) (2,0) (0,0) (-1,0) (2,0)
  EXPECT_EQ(grid.add(pts), (std::vector<int>{0, 1, 0, 2, 1}));
  EXPECT_EQ(grid.cellCount(), 3u);
  EXPECT_EQ(grid.cellOf(3), 2);
  EXPECT_EQ(grid.findCell({1, 1, 0}), 0);
  EXPECT_EQ(grid.findCell({100, 100, 0}), -1);
  // Later additions continue the numbering of points and cells.
  EXPECT_EQ(grid.add(P{10, 10, 0}), 5);
  // Number 3 follows 0 to 2 directly, so the failed lookup of (100, 100) created no cell.
  EXPECT_EQ(grid.cellOf(5), 3);
  EXPECT_THROW(grid.cellOf(6), std::out_of_range);
  EXPECT_THROW(grid.cellOf(-1), std::out_of_range);
}

TEST(VOQPointHashGrid, NearestLooksInTheNeighbourCellsAndStopsAtTheResolution) {
  VOQPointHashGrid grid(1.0);
  // The last two points differ in z alone. For the query at z = 5 the second is nearer in space (4
  // against 5), but in plan they tie and the lower index wins.
  grid.add(std::vector<P>{{0.95, 0.5, 0}, {1.3, 0.5, 0}, {3.0, 3.0, 0}, {3.0, 3.0, 9}});
  struct Case {
    const char* why;
    P query;
    int expected;
  } cases[] = {
      {"nearest of two, the nearer in the neighbour cell", {1.05, 0.5, 0}, 0},
      {"nearest of two, the nearer in the query's own cell", {1.2, 0.5, 0}, 1},
      {"a diagonal neighbour cell within the resolution", {2.4, 2.4, 0}, 2},
      {"two stored points at the same place: the lower index", {3.0, 3.2, 5}, 2},
      {"nothing within the resolution", {5.0, 5.0, 0}, -1},
      {"just beyond the resolution", {2.31, 0.5, 0}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.nearest(c.query), c.expected) << c.why;
}

TEST(VOQPointHashGrid, RefusesBadResolutionDirectionAndPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(VOQPointHashGrid{0.0}, std::invalid_argument);
  EXPECT_THROW(VOQPointHashGrid{-1.0}, std::invalid_argument);
  EXPECT_THROW(VOQPointHashGrid{nan}, std::invalid_argument);
  EXPECT_THROW(VOQPointHashGrid{INFINITY}, std::invalid_argument);
  EXPECT_THROW((VOQPointHashGrid{1.0, {0, 0, 0}}), std::invalid_argument);
  VOQPointHashGrid grid(1e-3);
  EXPECT_THROW(grid.add(P{nan, 0, 0}), std::invalid_argument);
  EXPECT_THROW(grid.nearest(P{0, INFINITY, 0}), std::invalid_argument);
  // A finite coordinate can be refused too: 1e300 divided by 1e-3 is a cell number that no
  // built-in integer type can hold.
  EXPECT_THROW(grid.add(P{1e300, 0, 0}), std::invalid_argument);
  EXPECT_EQ(grid.size(), 0u) << "a refused point is not stored";
}

}  // namespace
