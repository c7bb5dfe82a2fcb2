// The nesting of closed curves in plan through the arrangement of their bars (operation 0).
#include "VOQPolyBooleanOper2D.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "VOQPolyFaceIter2D.h"
#include "VOQPolyFaceLoopIter2D.h"
#include "VOQPolyLoopBarIter2D.h"
#include "VOQPolyPolygonBarAttributeLayer.h"

namespace {

using Ring = std::vector<std::array<double, 2>>;

class VOQPolyBooleanOper2DTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(oper_.Set(&polygon_, &arithmetic_, nullptr, nullptr), S_OK); }

  // A closed curve: its points as vertices, a bar from each to the next and a closing one,
  // every bar valued `value`.
  void AddRing(const Ring& ring, int value) {
    std::vector<VOQPolyVertex2D*> v(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ASSERT_EQ(oper_.AddVertex(0, {ring[i][0], ring[i][1]}, v[i]), S_OK);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      VOQPolyBar2D* bar = nullptr;
      ASSERT_EQ(oper_.AddBar(0, v[i], v[(i + 1) % ring.size()], bar, 1), S_OK);
      ASSERT_EQ(layer_.Set(bar, value), S_OK);
    }
  }
  static Ring Square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  }
  // Per face, per loop: the values of its bars in loop order.
  std::vector<std::vector<std::vector<int>>> Faces() const {
    std::vector<std::vector<std::vector<int>>> faces;
    for (VOQPolyFaceIter2D f(&polygon_, 0); !f.IsEnd(); f.Next()) {
      EXPECT_EQ(polygon_.GetNbLoops(f.Get()), f.Get()->GetNbLoops());
      faces.emplace_back();
      for (VOQPolyFaceLoopIter2D l(f.Get()); !l.IsEnd(); l.Next()) {
        faces.back().emplace_back();
        for (VOQPolyLoopBarIter2D b(l.Get()); !b.IsEnd(); b.Next()) {
          int value = -1;
          EXPECT_EQ(layer_.Get(b.Get(), value), S_OK);
          faces.back().back().push_back(value);
        }
      }
    }
    return faces;
  }

  VOQPolyExactArithmetic arithmetic_{2};
  VOQPolyPolygon2D polygon_;
  VOQPolyPolygonBarAttributeLayer layer_{&polygon_};
  VOQPolyBooleanOper2D oper_;
};

using Values = std::vector<std::vector<std::vector<int>>>;

TEST_F(VOQPolyBooleanOper2DTest, TwoCurvesInsideAThirdMakeOneFaceOfThreeLoopsHolesInValueOrder) {
  AddRing(Square(10, 10, 10), 7);
  AddRing(Square(0, 0, 100), 3);
  AddRing(Square(50, 50, 10), 2);
  ASSERT_EQ(oper_.Run(0, nullptr), 3);
  // The ring between the curves comes first (its outer loop starts at (0, 0)), then the
  // insides of the small squares in the order of their lower-left corners.
  EXPECT_EQ(Faces(), (Values{{{3, 3, 3, 3}, {2, 2, 2, 2}, {7, 7, 7, 7}}, {{{7, 7, 7, 7}}}, {{{2, 2, 2, 2}}}}));
  const VOQPolyFace2D* ring = polygon_.GetFace(1);
  VOQPolyFaceLoopIter2D loops(ring);
  EXPECT_TRUE(loops.Get()->IsOuter());
  VOQPolyLoopBarIter2D bars(loops.Get());
  EXPECT_EQ(bars.Get()->GetStart()->GetPoint(), VOQMathPoint2D(0, 0));
  EXPECT_FALSE(bars.IsReversed()) << "the outer loop runs counter-clockwise, (0, 0) to (100, 0)";
  loops.Next();
  EXPECT_FALSE(loops.Get()->IsOuter());
  VOQPolyLoopBarIter2D hole(loops.Get());
  EXPECT_EQ(hole.Get()->GetStart()->GetPoint(), VOQMathPoint2D(50, 50));
  EXPECT_EQ(hole.Get()->GetEnd()->GetPoint(), VOQMathPoint2D(50, 60));
  EXPECT_FALSE(hole.IsReversed()) << "a hole runs clockwise: (50, 50) up to (50, 60) first";
  EXPECT_EQ(polygon_.GetFace(4), nullptr);
}

TEST_F(VOQPolyBooleanOper2DTest, TouchingCurvesSplitWhereTheyMeet) {
  // Corner to corner: two faces, each its own square; the outside is unbounded.
  AddRing(Square(0, 0, 10), 1);
  AddRing(Square(10, 10, 10), 2);
  ASSERT_EQ(oper_.Run(0, nullptr), 2);
  EXPECT_EQ(Faces(), (Values{{{1, 1, 1, 1}}, {{{2, 2, 2, 2}}}}));
  EXPECT_EQ(polygon_.GetNbResultBars(), 8);

  // Side to side, and a third square round both: the shared side is one result bar of two
  // sources, whose value is the smaller; it separates the two inner faces.
  ASSERT_EQ(oper_.Set(&polygon_, &arithmetic_, nullptr, nullptr), S_OK);
  AddRing(Square(10, 0, 10), 5);
  AddRing(Square(0, 0, 10), 4);
  AddRing(Square(-10, -10, 40), 9);
  ASSERT_EQ(oper_.Run(0, nullptr), 3);
  const Values faces = Faces();
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0], (std::vector<std::vector<int>>{{9, 9, 9, 9}, {4, 4, 5, 5, 5, 4}}))
      << "the two squares make one hole, its bars' smallest value 4";
  EXPECT_EQ(faces[1], (std::vector<std::vector<int>>{{4, 4, 4, 4}}));
  EXPECT_EQ(faces[2], (std::vector<std::vector<int>>{{5, 5, 5, 4}}));
  int shared = 0;
  for (VOQPolyLoopBarIter2D b(VOQPolyFaceLoopIter2D(polygon_.GetFace(2)).Get()); !b.IsEnd(); b.Next())
    if (b.Get()->GetNbSources() == 2) ++shared;
  EXPECT_EQ(shared, 1);
}

TEST_F(VOQPolyBooleanOper2DTest, CrossingCurvesAreCutAtExactCrossings) {
  AddRing(Square(0, 0, 10), 1);
  AddRing(Square(5, 5, 10), 2);
  ASSERT_EQ(oper_.Run(0, nullptr), 3) << "the common part and the two others";
  EXPECT_EQ(polygon_.GetNbVertices(), 8 + 10) << "the 8 given, then the 8 corners and 2 crossings of the result";
  const Values faces = Faces();
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0], (std::vector<std::vector<int>>{{1, 1, 2, 2, 1, 1}})) << "the first square less the second";
  EXPECT_EQ(faces[1], (std::vector<std::vector<int>>{{2, 1, 1, 2}})) << "the common part, from (5, 5)";
}

TEST_F(VOQPolyBooleanOper2DTest, SettingsOutsideTheStandInsAreRefused) {
  VOQPolyBooleanOper2D fresh;
  VOQPolyVertex2D* v = nullptr;
  VOQPolyBar2D* bar = nullptr;
  EXPECT_EQ(fresh.AddVertex(0, {0, 0}, v), E_FAIL);
  EXPECT_EQ(fresh.Run(0, nullptr), -2);
  const VOQPolyExactArithmetic inexact(1);
  EXPECT_EQ(fresh.Set(&polygon_, &inexact, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(fresh.Set(nullptr, &arithmetic_, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(fresh.Set(&polygon_, &arithmetic_, reinterpret_cast<VOQPolySpatialPartition2D*>(&v), nullptr), E_NOTIMPL);

  VOQPolyVertex2D *a = nullptr, *b = nullptr;
  ASSERT_EQ(oper_.AddVertex(0, {0, 0}, a), S_OK);
  ASSERT_EQ(oper_.AddVertex(0, {1, 0}, b), S_OK);
  EXPECT_EQ(oper_.AddVertex(1, {0, 0}, v), E_INVALIDARG);
  EXPECT_EQ(oper_.AddBar(0, a, b, bar, 0), E_INVALIDARG);
  EXPECT_EQ(oper_.AddBar(0, a, a, bar, 1), E_INVALIDARG);
  EXPECT_EQ(oper_.AddBar(0, a, nullptr, bar, 1), E_INVALIDARG);
  ASSERT_EQ(oper_.AddBar(0, a, b, bar, -1), S_OK);
  EXPECT_EQ(bar->GetStart(), b) << "reversed";
  EXPECT_EQ(oper_.Run(1, nullptr), -1);
  EXPECT_EQ(oper_.Run(0, nullptr), 0) << "one bar bounds no face";
}

}  // namespace
