// Catchments widened by the basins whose spill runs into them.
#include "VOQPolyWatershedContributorExtender.h"

#include <gtest/gtest.h>

#include "VOQPolyWatershedContributionsOperator.h"
#include "VOQWatershedPitsFixture.h"

TEST_F(VOQWatershedTwoPits, TheShallowPitJoinsACatchmentBelowItsSpillExactlyWhenTheThresholdExceedsItsDepth) {
  // A line across the deep pit's basin, between the saddle and the deep sink: the shallow
  // pit's spill runs down across it.
  std::unique_ptr<VOQPolyWatershedContributionsOperator> contributions(
      VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline(grid_.mesh.get(),
                                                                       VOQWatershedFixtures::Tolerance()));
  VOQMathSetOfPoints line;
  line.AddPoint({8.0, -14.0, 0});
  line.AddPoint({8.0, 14.0, 0});
  VOQIPolyMesh* catchment = nullptr;
  std::vector<VOQPolyDropPath> drops;
  ASSERT_EQ(contributions->GetContribution(line, catchment, drops, nullptr), S_OK);
  std::unique_ptr<VOQPolyWatershedContributorExtender> op(
      VOQPolyWatershedContributorExtender::CreateInstance(contributions.get(), line, extender_.get()));
  const int own = catchment->GetNbTriangles(), shallow = static_cast<int>(unmerged_.basins.at(2).triangles.size());
  struct Case {
    const char* why;
    double t;
    bool withCatchment;
    int triangles;
  };
  const Case cases[] = {
      {"0", 0.0, true, own},
      {"below the shallow depth", ShallowDepth() * 0.9, true, own},
      {"at it", ShallowDepth(), true, own},
      {"above it: the shallow basin joins", ShallowDepth() * 1.1, true, own + shallow},
      {"above it, the added basins alone", ShallowDepth() * 1.1, false, shallow},
  };
  for (const Case& c : cases) {
    VOQIPolyMesh* extended = nullptr;
    ASSERT_EQ(op->Extend(catchment, c.t, extended, c.withCatchment), S_OK) << c.why;
    EXPECT_EQ(extended->GetNbTriangles(), c.triangles) << c.why;
    extended->Release();
  }
  catchment->Release();
  // A mesh that is not a catchment of this terrain.
  VOQWatershedFixtures::MeshPtr stranger = VOQWatershedFixtures::MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  VOQIPolyMesh* extended = nullptr;
  EXPECT_EQ(op->Extend(stranger.get(), 1.0, extended, true), E_INVALIDARG);
  EXPECT_EQ(op->Extend(nullptr, 1.0, extended, true), E_INVALIDARG);
  EXPECT_EQ(extended, nullptr);
}
