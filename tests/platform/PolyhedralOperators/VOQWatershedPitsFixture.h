#pragma once
// Two pits in a bowl, segmented, merged and ready for drops: the deep pit (unmerged id 1) at
// x = 15 and the shallow one (id 2) at x = -15, which spills into the deep one over the saddle
// between them (VOQWatershedFixtures::PitsInBowl).
#include <gtest/gtest.h>

#include <memory>

#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyWatershedPathExtender.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQWatershedFixtures.h"

class VOQWatershedTwoPits : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace VOQWatershedFixtures;
    grid_ = MakeGrid(61, 31, 1.0, PitsInBowl(0.01, 8.0, {{-15.0, 6.0}, {15.0, 30.0}}), -30.0, -15.0);
    segmentation_.reset(VOQPolyWatershedSegmentationOperator::CreateInstance(grid_.mesh.get(), Tolerance()));
    ASSERT_EQ(segmentation_->Run(unmerged_), S_OK);
    ASSERT_EQ(unmerged_.basins.size(), 2u);
    ASSERT_GT(unmerged_.basins.at(1).depth, unmerged_.basins.at(2).depth);
    merger_.reset(VOQPolyBasinMergerOperator::CreateInstance(grid_.mesh.get(), unmerged_));
    VOQIPolyMesh* dropMesh = nullptr;
    drop_.reset(VOQPolyDropPathOnTerrainOperator::CreateInstance(grid_.mesh.get(), Tolerance(), unmerged_, dropMesh));
    ASSERT_EQ(drop_->InitFlowModel(0), S_OK);
    ASSERT_EQ(drop_->InitFaceDirections(), S_OK);
    extender_.reset(VOQPolyWatershedPathExtender::CreateInstance(merger_.get(), segmentation_.get(), {1, 2}, unmerged_,
                                                                 &VOQWatershedFixtures::Tolerance(), drop_.get()));
    ASSERT_NE(extender_, nullptr);
  }
  double ShallowDepth() const { return unmerged_.basins.at(2).depth; }
  int Sink(int basin) const { return unmerged_.basins.at(basin).sinkVertex; }
  // The triangle of the grid that holds (x, y): the lower or upper one of its cell.
  int TriangleAt(double x, double y) const {
    const int i = static_cast<int>(std::floor(x - grid_.x0)), j = static_cast<int>(std::floor(y - grid_.y0));
    const double u = x - grid_.X(i), v = y - grid_.Y(j);
    return 2 * (i + j * (grid_.nx - 1)) + (v <= u ? 1 : 2);
  }

  VOQWatershedFixtures::Grid grid_;
  VOQPolyWatershedSegmentationData_t unmerged_;
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> segmentation_;
  std::unique_ptr<VOQPolyBasinMergerOperator> merger_;
  std::unique_ptr<VOQPolyDropPathOnTerrainOperator> drop_;
  std::unique_ptr<VOQPolyWatershedPathExtender> extender_;
};
