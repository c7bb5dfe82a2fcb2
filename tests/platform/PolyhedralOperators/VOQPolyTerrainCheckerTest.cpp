// Overhanging triangles: normals that point down once the mesh is turned the way most of its
// plan area faces.
#include "VOQPolyTerrainChecker.h"

#include <gtest/gtest.h>

#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

TEST(VOQPolyTerrainCheckerTest, AFoldIsOverhangingWhicheverWayTheMeshIsNumbered) {
  // A strip of three unit squares along x; the third is folded back over the second (its far
  // edge at x = 1.5, higher), so its two triangles face down. Numbered clockwise instead, the
  // mesh faces down as a whole, and the same two triangles overhang.
  const std::vector<VOQMathPoint> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1.5, 0, 1},
                                            {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1.5, 1, 1}};
  const std::vector<std::array<int, 3>> up = {{1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}};
  std::vector<std::array<int, 3>> down;
  for (const auto& t : up) down.push_back({t[0], t[2], t[1]});
  for (const std::vector<std::array<int, 3>>* triangles : {&up, static_cast<const std::vector<std::array<int, 3>>*>(&down)}) {
    MeshPtr m = MakeMesh(points, *triangles);
    VOQPolyTerrainChecker checker(m.get());
    std::vector<int> out{42};
    ASSERT_EQ(checker.GetOverhangingTriangles(out), S_OK);
    EXPECT_EQ(out, (std::vector<int>{5, 6}));
  }
  // A vertical wall counts; a null mesh fails.
  MeshPtr wall = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 2, 3}, {1, 2, 4}});
  std::vector<int> out;
  ASSERT_EQ(VOQPolyTerrainChecker(wall.get()).GetOverhangingTriangles(out), S_OK);
  EXPECT_EQ(out, std::vector<int>{2});
  EXPECT_EQ(VOQPolyTerrainChecker(nullptr).GetOverhangingTriangles(out), E_FAIL);
}
