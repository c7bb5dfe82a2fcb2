// Flats tilted towards their exits, no order of heights reversed, the mesh left alone.
#include "VOQPolyFlatAreaTilter.h"

#include <gtest/gtest.h>

#include "VOQTinFlowModel.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

TEST(VOQPolyFlatAreaTilterTest, TiltsAPlateauTowardsItsExitKeepingEveryStrictOrderAndTheMesh) {
  // The plateau at 10 in a rim at 20 with its one exit by the notch at (0, 0) (as in the flow
  // model's test), and a second level at 12 over part of it.
  Grid g = MakeGrid(7, 7, 1.0, [](double x, double y) {
    if (x == 0 && y == 0) return 5.0;
    if (x == 0 || y == 0 || x == 6 || y == 6) return 20.0;
    return x == 5 && y == 5 ? 12.0 : 10.0;
  });
  const std::uint64_t revision = g.mesh->GetRevision();
  std::unique_ptr<VOQPolyFlatAreaTilter> op(VOQPolyFlatAreaTilter::CreateInstance(g.mesh.get(), Tolerance()));
  double z = 0.0;
  EXPECT_EQ(op->GetHeight(1, z), E_FAIL) << "before Run";
  ASSERT_EQ(op->Run(), S_OK);
  EXPECT_GT(op->GetStep(), 0.0);
  const int n = g.mesh->GetNbVertices();
  std::vector<double> tilted(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) ASSERT_EQ(op->GetHeight(v, tilted[v]), S_OK);
  VOQTinFlowModel model;
  ASSERT_EQ(model.Build(*g.mesh), S_OK);
  int rose = 0;
  for (int a = 1; a <= n; ++a) {
    VOQMathPoint pa;
    g.mesh->GetVertexPosition(a, pa);
    rose += tilted[a] > pa.GetZ();
    for (int b = 1; b <= n; ++b) {
      VOQMathPoint pb;
      g.mesh->GetVertexPosition(b, pb);
      if (pa.GetZ() < pb.GetZ()) {
        EXPECT_LT(tilted[a], tilted[b]) << a << " below " << b;
      }
      // On a flat the height follows the distance to the exit.
      if (pa.GetZ() == pb.GetZ() && model.GetFlatDistance(a) < model.GetFlatDistance(b)) {
        EXPECT_LT(tilted[a], tilted[b]) << a << " nearer the exit than " << b;
      }
    }
  }
  EXPECT_EQ(op->GetNbTiltedVertices(), rose);
  EXPECT_GT(rose, 20);
  EXPECT_EQ(g.mesh->GetRevision(), revision) << "the mesh is not written";
  VOQMathPoint p;
  g.mesh->GetVertexPosition(g.Vertex(3, 3), p);
  EXPECT_EQ(p.GetZ(), 10.0);
  EXPECT_EQ(op->GetHeight(n + 1, z), E_INVALIDARG);
}
