// Cells made of points as one kind: their type code lists every such cell, and their points
// are written back by identifier.
#include <gtest/gtest.h>

#include <memory>

#include "VOQCloudGeometryFixture.h"

namespace {

class UniCells : public VOQCloudGeometryFixture {};

TEST_F(UniCells, TheirTypeCodeListsEveryCellMadeOfPointsAndNoSetOfScans) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(1, 2, 3);
  VOQCldPolygon* square = Square();
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  set->AddScan(scan);
  body_->AddCell(cloud);
  body_->AddCell(square);
  body_->AddCell(set);

  VOQListPtrVOQCldCell cells;
  ASSERT_EQ(body_->GetAllCells(cells, VOQCldUniCell::TypeCode, 0), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{cloud, square, scan})) << "the scan of the set, not the set";
  ASSERT_EQ(body_->GetAllCells(cells, VOQCldUniCell::TypeCode, 1), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{cloud, square}));
  EXPECT_TRUE(square->IsOfType(VOQCldUniCell::TypeCode));
  EXPECT_FALSE(set->IsOfType(VOQCldUniCell::TypeCode));
}

TEST_F(UniCells, PointsAreWrittenBackByIdentifier) {
  VOQCldPolygon* square = Square();
  int count = 0;
  int* raw = nullptr;
  ASSERT_EQ(square->GetPointIdentifiers(count, raw), S_OK);
  std::unique_ptr<int[]> ids(raw);
  ASSERT_EQ(count, 4);
  // Written in another order than the points': each value goes to its identifier.
  const int order[4] = {ids[2], ids[0], ids[3], ids[1]};
  const double xyz[12] = {30, 0, 0, 10, 0, 0, 40, 0, 0, 20, 0, 0};
  ASSERT_EQ(square->SetPointsCoordinates(4, order, xyz), S_OK);
  for (int i = 1; i <= 4; ++i) {
    VOQMathPoint p;
    square->GetPoint(i, p);
    EXPECT_EQ(p.GetX(), 10.0 * i);
  }
  EXPECT_EQ(square->GetBoundingBox(), VOQMathBox(10, 40, 0, 0, 0, 0)) << "the box follows";

  const int unknown[2] = {ids[0], 999999};
  const double two[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(square->SetPointsCoordinates(2, unknown, two), E_FAIL);
  VOQMathPoint first;
  square->GetPoint(1, first);
  EXPECT_EQ(first.GetX(), 10.0) << "a bad identifier writes nothing";
  EXPECT_EQ(square->SetPointsCoordinates(0, order, xyz), E_FAIL);
  EXPECT_EQ(square->SetPointsCoordinates(1, order, nullptr), E_FAIL);
}

}  // namespace
