// Drops carried on across the basins that the depth threshold fills.
#include "VOQPolyWatershedPathExtender.h"

#include <gtest/gtest.h>

#include "VOQWatershedPitsFixture.h"

namespace {

// The vertex number a path ends at, or 0 for an empty path or a last segment without an end
// element. Vertices count from 1, so 0 matches no sink. The empty test comes first because back()
// needs a segment.
int EndVertex(const VOQPolyDropPath& path) {
  return path.empty() || !path.back().bElement ? 0 : path.back().bElement->first;
}

}  // namespace

TEST_F(VOQWatershedTwoPits, AnExtendedDropCrossesTheSpillOfAFilledPitOnlyAboveItsDepth) {
  VOQPolyDropPath drop;
  ASSERT_EQ(drop_->ComputeDropPath({-13.3, 4.2, 0}, TriangleAt(-13.3, 4.2), 1, drop), S_OK);
  ASSERT_EQ(EndVertex(drop), Sink(2)) << "the plain drop ends in the shallow pit";
  struct Case {
    const char* why;
    double t;
    int end;
    bool spills;
  };
  const Case cases[] = {
      {"0: nothing is filled", 0.0, Sink(2), false},
      {"below the shallow pit's depth", ShallowDepth() * 0.9, Sink(2), false},
      {"at its depth: it stays", ShallowDepth(), Sink(2), false},
      {"above it: the drop runs on into the deep pit", ShallowDepth() * 1.1, Sink(1), true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(extender_->SetDepthThreshold(c.t), S_OK) << c.why;
    // ExtendPath works in place, so each case starts from a copy of the plain drop; the threshold
    // stays in the extender and is set anew each time.
    VOQPolyDropPath path = drop;
    ASSERT_EQ(extender_->ExtendPath(path), S_OK) << c.why;
    EXPECT_EQ(EndVertex(path), c.end) << c.why;
    int spills = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const VOQPolyDropSegment& s = path[i];
      if (i) {
        EXPECT_EQ(s.a, path[i - 1].b) << c.why;
      }
      // Triangle 0 marks the spill, a segment that joins the shallow sink to a vertex of basin 1
      // without following a triangle. It may climb, so the descent check covers the other segments
      // only.
      if (s.triangle == 0) {
        ++spills;
        EXPECT_EQ(s.aElement->first, Sink(2)) << c.why << ": the spill leaves from the shallow sink";
        EXPECT_EQ(unmerged_.vertexBasins[s.bElement->first], 1) << c.why << ": to the deep pit's side";
      } else {
        EXPECT_LE(s.b.GetZ(), s.a.GetZ()) << c.why << ": z rises only along the spill";
      }
    }
    EXPECT_EQ(spills, c.spills ? 1 : 0) << c.why;
    if (!c.spills) {
      EXPECT_EQ(path.size(), drop.size()) << c.why << ": left as it was";
    }
  }
}

TEST_F(VOQWatershedTwoPits, RefusesNegativeThresholdsAndLeavesOtherPathsAlone) {
  EXPECT_EQ(extender_->SetDepthThreshold(-1.0), E_INVALIDARG);
  // NaN compares false with every number, so a plain test for t < 0 would let it through.
  EXPECT_EQ(extender_->SetDepthThreshold(NAN), E_INVALIDARG);
  // This threshold fills the shallow pit, so the paths below stay unchanged for their own reasons
  // and not because nothing is filled.
  ASSERT_EQ(extender_->SetDepthThreshold(ShallowDepth() * 2), S_OK);
  VOQPolyDropPath empty;
  EXPECT_EQ(extender_->ExtendPath(empty), S_OK);
  EXPECT_TRUE(empty.empty());
  // A drop that ends in the deep pit: nothing spills from there.
  VOQPolyDropPath deep;
  ASSERT_EQ(drop_->ComputeDropPath({12.3, -2.2, 0}, TriangleAt(12.3, -2.2), 1, deep), S_OK);
  const std::size_t n = deep.size();
  ASSERT_EQ(extender_->ExtendPath(deep), S_OK);
  EXPECT_EQ(deep.size(), n);
  EXPECT_EQ(VOQPolyWatershedPathExtender::CreateInstance(nullptr, nullptr, {}, unmerged_, nullptr, drop_.get()), nullptr);
}
