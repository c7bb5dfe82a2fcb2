/*
 * Checks the operator that inserts the scans of a cloud body as break lines into a polygon mesh.
 * LoadMesh takes the mesh, then Run changes that same mesh in place and can be called again with
 * further bodies. The tests read results back from the mesh and from the operator's chains and new
 * vertex count, where vertex numbers start at 1. Return codes tell an insertion (S_OK) from
 * nothing to insert (S_FALSE) and from a failure, which also needs an error text.
 */
#include "VOQCldBreakLinesOper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQCldOperFixture.h"

namespace {

using voqcldtest::ExpectChainAlong;
using voqcldtest::PlanArea;

// Provides a fresh square mesh and a separate, empty body for the lines of each test.
class VOQCldBreakLinesOperTest : public VOQCldOperFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first because Body and Square belong to it.
    VOQCldOperFixture::SetUp();
    mesh_ = Square(Body());
    lines_ = Body();
  }
  VOQCldPolygon* mesh_ = nullptr;
  VOQCldBody* lines_ = nullptr;
};

TEST_F(VOQCldBreakLinesOperTest, ALineAcrossTheOtherDiagonalBecomesAChainOfEdgesWithItsZ) {
  // From vertex 4 to vertex 2, across the mesh diagonal 1-3 at (50, 50).
  Scan(lines_, {{0, 100, 10}, {100, 0, 20}});
  VOQCldBreakLinesOper oper;
  ASSERT_EQ(oper.LoadMesh(mesh_), S_OK);
  ASSERT_EQ(oper.Run(lines_), S_OK) << oper.GetErrorText();

  ExpectChainAlong(mesh_, {0, 100, 10}, {100, 0, 20}, "other diagonal");
  EXPECT_EQ(mesh_->GetNbPoints(0), 5);
  EXPECT_EQ(oper.GetNbNewVertices(), 1);
  VOQMathPoint crossing;
  ASSERT_EQ(mesh_->GetPoint(5, crossing), S_OK);
  // The crossing lies halfway along the line, so its z is the mean of 10 and 20. It takes number
  // 5, following the square's four vertices.
  EXPECT_EQ(crossing, VOQMathPoint(50, 50, 15));
  EXPECT_NEAR(PlanArea(mesh_), 10000.0, 1e-9);
  // The old vertices off the line keep their z; the ones on it take the line's.
  VOQMathPoint p;
  mesh_->GetPoint(1, p);
  EXPECT_EQ(p.GetZ(), 0.0);
  mesh_->GetPoint(4, p);
  EXPECT_EQ(p.GetZ(), 10.0);
  ASSERT_EQ(oper.GetChains().size(), 1u);
  ASSERT_EQ(oper.GetChains()[0].size(), 1u);
  // One scan gives one entry holding one chain: old vertex 4, the new crossing 5, old vertex 2.
  EXPECT_EQ(oper.GetChains()[0][0], (std::vector<int>{4, 5, 2}));
  EXPECT_TRUE(mesh_->IsComplete());
}

TEST_F(VOQCldBreakLinesOperTest, PartsOutsideTheMeshAreIgnored) {
  // Enters at (0, 30) and leaves at (100, 30); z 0 at x = -50 to 20 at x = 150.
  Scan(lines_, {{-50, 30, 0}, {150, 30, 20}});
  VOQCldBreakLinesOper oper;
  ASSERT_EQ(oper.LoadMesh(mesh_), S_OK);
  ASSERT_EQ(oper.Run(lines_), S_OK) << oper.GetErrorText();
  // The line is 200 long in x, so x = 0 is a quarter of the way with z 5 and x = 100 three
  // quarters with z 15.
  ExpectChainAlong(mesh_, {0, 30, 5}, {100, 30, 15}, "clipped to the mesh");
  EXPECT_NEAR(PlanArea(mesh_), 10000.0, 1e-9);
  for (int v = 1; v <= mesh_->GetNbPoints(0); ++v) {
    VOQMathPoint q;
    mesh_->GetPoint(v, q);
    EXPECT_TRUE(q.GetX() >= 0 && q.GetX() <= 100) << "vertex " << v << " outside the mesh";
  }
}

TEST_F(VOQCldBreakLinesOperTest, EarlierLinesStayEdgesWhenALaterRunCrossesThem) {
  // One operator serves both runs, and the mesh is loaded once.
  VOQCldBreakLinesOper oper;
  ASSERT_EQ(oper.LoadMesh(mesh_), S_OK);
  Scan(lines_, {{0, 100, 10}, {100, 0, 10}});
  ASSERT_EQ(oper.Run(lines_), S_OK);
  VOQCldBody* second = Body();
  // The first segment crosses the earlier line at (60, 40). Both lines have z 10, so the shared
  // vertex suits either chain.
  Scan(second, {{10, 40, 10}, {90, 40, 10}, {90, 90, 10}});
  ASSERT_EQ(oper.Run(second), S_OK) << oper.GetErrorText();
  ExpectChainAlong(mesh_, {0, 100, 10}, {100, 0, 10}, "first line");
  ExpectChainAlong(mesh_, {10, 40, 10}, {90, 40, 10}, "second line, first segment");
  ExpectChainAlong(mesh_, {90, 40, 10}, {90, 90, 10}, "second line, second segment");
  EXPECT_NEAR(PlanArea(mesh_), 10000.0, 1e-9);
}

TEST_F(VOQCldBreakLinesOperTest, ScansOfSetsAreInsertedAndInactiveTrianglesKept) {
  // A third triangle beyond the square, inactive: it takes no part and keeps its vertices.
  const int v5 = mesh_->AddVertex({200, 0, 0});
  // Shares side 2-3 with the square and reaches out to x = 200.
  const int t3 = mesh_->AddTriangle(2, v5, 3, false);
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(lines_);
  VOQCldScan* held = factory_->CreateCldScan(lines_);
  held->AddPoint({20, 0, 1});
  held->AddPoint({20, 100, 1});
  set->AddScan(held);
  // The body holds the set, not the scan itself, so Run has to look inside sets.
  lines_->AddCell(set);

  VOQCldBreakLinesOper oper;
  ASSERT_EQ(oper.LoadMesh(mesh_), S_OK);
  ASSERT_EQ(oper.Run(lines_), S_OK) << oper.GetErrorText();
  ExpectChainAlong(mesh_, {20, 0, 1}, {20, 100, 1}, "scan of a set");
  int c[3];
  mesh_->GetTriangle(t3, c);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[1], v5);
  EXPECT_EQ(c[2], 3);
  EXPECT_FALSE(mesh_->IsTriangleActive(t3));
}

TEST_F(VOQCldBreakLinesOperTest, FailuresLeaveTheMeshAsItWas) {
  VOQCldPolygon* flat = Square(Body());
  // Moves vertex 3 onto the side between vertices 1 and 2.
  flat->SetPoint(3, {50, 0, 0});  // triangle 1-2-3 now has no area in plan

  VOQCldBody* outside = Body();
  Scan(outside, {{200, 200, 0}, {300, 200, 0}});
  VOQCldBody* nan = Body();
  Scan(nan, {{10, 10, 0}, {90, NAN, 0}});
  VOQCldBody* empty = Body();

  struct Case {
    const char* why;
    VOQCldPolygon* load;
    VOQCldBody* run;
    // The codes expected from LoadMesh and Run. Run is called even after a refused load and must
    // then fail by itself.
    HRESULT loaded, ran;
  } cases[] = {
      {"no mesh loaded", nullptr, lines_, E_INVALIDARG, E_FAIL},
      {"a mesh with a triangle flat in plan", flat, lines_, E_INVALIDARG, E_FAIL},
      {"no body of lines", mesh_, nullptr, S_OK, E_FAIL},
      {"a line wholly outside the mesh", mesh_, outside, S_OK, S_FALSE},
      {"a body without scans", mesh_, empty, S_OK, S_FALSE},
      {"a line with a non-finite point", mesh_, nan, S_OK, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    VOQCldBreakLinesOper oper;
    EXPECT_EQ(oper.LoadMesh(c.load), c.loaded) << c.why;
    EXPECT_EQ(oper.Run(c.run), c.ran) << c.why;
    // S_FALSE counts as success for FAILED, so those rows need no error text.
    if (FAILED(c.ran)) {
      EXPECT_FALSE(oper.GetErrorText().empty()) << c.why;
    }
    // The rows share mesh_, so a change made by one would also show in those after it.
    EXPECT_EQ(mesh_->GetNbPoints(0), 4) << c.why;
    EXPECT_EQ(mesh_->GetNbTriangles(1), 2) << c.why;
  }
}

}  // namespace
