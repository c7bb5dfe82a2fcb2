// The flow model: flats resolved towards their exits, successors of steepest drop, sinks, and
// the meshes it refuses.
#include "VOQTinFlowModel.h"

#include <gtest/gtest.h>

#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

std::vector<int> PathToSink(const VOQTinFlowModel& model, int v) {
  std::vector<int> path{v};
  while (model.GetSuccessor(path.back()) != 0) path.push_back(model.GetSuccessor(path.back()));
  return path;
}

}  // namespace

TEST(VOQTinFlowModelTest, TiltedPlaneDrainsToTheLowestNumberOfItsExitlessLowEdge) {
  // z = y: the row y = 0 is one flat without exit, so its lowest-numbered vertex is the only
  // sink and the row drains along itself towards it.
  const Grid g = MakeGrid(5, 4, 10.0, [](double, double y) { return y; });
  VOQTinFlowModel model;
  ASSERT_EQ(model.Build(*g.mesh), S_OK);
  EXPECT_EQ(model.GetSinks(), std::vector<int>{g.Vertex(0, 0)});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(model.GetFlatDistance(g.Vertex(i, 0)), i);
    EXPECT_EQ(model.GetSuccessor(g.Vertex(i, 0)), i ? g.Vertex(i - 1, 0) : 0);
  }
  // Off the low edge the steepest drop is straight down the slope (1, against 1/sqrt(2) for
  // the diagonal), never along the level row.
  EXPECT_EQ(model.GetSuccessor(g.Vertex(3, 2)), g.Vertex(3, 1));
  for (int v = 1; v <= model.GetNbVertices(); ++v) EXPECT_EQ(model.GetSink(v), g.Vertex(0, 0));
  EXPECT_TRUE(model.IsBoundaryVertex(g.Vertex(2, 0)));
  EXPECT_FALSE(model.IsBoundaryVertex(g.Vertex(2, 2)));
}

TEST(VOQTinFlowModelTest, PlateauDrainsThroughItsOneExitByBreadthFirstDistance) {
  // A plateau at z = 10 inside a rim at 20, with a notch at 5 in the corner (0, 0): the only
  // plateau vertex next to the notch is (1, 1), the plateau's one exit. Hops on this grid
  // (axis steps and the (1, 1) diagonal) from (1, 1) to (i, j) number max(i - 1, j - 1).
  Grid g = MakeGrid(7, 7, 1.0, [](double x, double y) {
    if (x == 0 && y == 0) return 5.0;
    return x == 0 || y == 0 || x == 6 || y == 6 ? 20.0 : 10.0;
  });
  VOQTinFlowModel model;
  ASSERT_EQ(model.Build(*g.mesh), S_OK);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(model.GetFlatDistance(g.Vertex(i, j)), std::max(i - 1, j - 1)) << i << "," << j;
  EXPECT_EQ(PathToSink(model, g.Vertex(5, 5)),
            (std::vector<int>{g.Vertex(5, 5), g.Vertex(4, 4), g.Vertex(3, 3), g.Vertex(2, 2), g.Vertex(1, 1), g.Vertex(0, 0)}));
  // Of the neighbours of (5, 2) one hop nearer, (4, 1) and (4, 2), the lower number.
  EXPECT_EQ(model.GetSuccessor(g.Vertex(5, 2)), g.Vertex(4, 1));
  EXPECT_EQ(model.GetSinks(), std::vector<int>{g.Vertex(0, 0)});
  EXPECT_TRUE(model.IsKeyLess(g.Vertex(1, 1), g.Vertex(2, 1))) << "equal z: the nearer to the exit is lower";
}

TEST(VOQTinFlowModelTest, SuccessorIsTheSteepestDropPerPlanDistanceTiesToTheLowerNumber) {
  // A peak (vertex 5, z 10) over four corners at plan distance 1; corner 3 at plan distance 2.
  struct Case {
    const char* why;
    double z3, x3;
    int successor;
  };
  const Case cases[] = {
      {"four equal drops: the lowest number", 0.0, 1.0, 1},
      {"a deeper corner wins", -1.0, 1.0, 3},
      {"deeper but twice as far: 11/2 < 10/1", -1.0, 2.0, 1},
  };
  for (const Case& c : cases) {
    MeshPtr m = MakeMesh({{-1, 0, 0}, {0, -1, 0}, {c.x3, 0, c.z3}, {0, 1, 0}, {0, 0, 10}},
                         {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}});
    VOQTinFlowModel model;
    ASSERT_EQ(model.Build(*m), S_OK);
    EXPECT_EQ(model.GetSuccessor(5), c.successor) << c.why;
  }
}

TEST(VOQTinFlowModelTest, RefusesNonManifoldEdgesAndCorruptTrianglesAndSkipsInactiveOnes) {
  // Edge 1-2 is shared by three triangles.
  MeshPtr fin = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.5, 0.5, 1}}, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}});
  VOQTinFlowModel model;
  EXPECT_EQ(model.Build(*fin), E_FAIL);
  EXPECT_EQ(model.GetNbVertices(), 0) << "a refused mesh leaves the model empty";
  // Without the third triangle the mesh is fine, and vertex 5 takes no part.
  fin->SetTriangleActive(3, false);
  ASSERT_EQ(model.Build(*fin), S_OK);
  EXPECT_FALSE(model.IsVertexUsed(5));
  EXPECT_FALSE(model.IsTriangleUsed(3));
  EXPECT_EQ(model.GetNbUsedTriangles(), 2);
  EXPECT_EQ(model.GetTwin(1, 0), 2) << "edge 1-2 of triangle 1 faces triangle 2";
  EXPECT_EQ(model.GetMeshRevision(), fin->GetRevision());
}

TEST(VOQTinFlowModelTest, EmptyMeshGivesAnEmptyModel) {
  MeshPtr m(VOQCldPolyMesh::Create());
  VOQTinFlowModel model;
  EXPECT_EQ(model.Build(*m), S_OK);
  EXPECT_TRUE(model.GetSinks().empty());
  EXPECT_FALSE(model.IsVertexUsed(1));
}
