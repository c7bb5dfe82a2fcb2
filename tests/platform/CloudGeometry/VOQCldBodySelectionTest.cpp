// Selection values and point references of a cloud body, as the cloud tools use them: the
// preparation call, the look-up of a point by reference and the append of a referenced point
// to a scan; and the plane a scan is given.
#include <gtest/gtest.h>

#include <vector>

#include "VOQCloudGeometryFixture.h"

namespace {

class VOQCldBodySelectionTest : public VOQCloudGeometryFixture {};

TEST_F(VOQCldBodySelectionTest, ThePreparationCallSetsEverySelectionValueBackToZero) {
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  body_->AddCell(scan);
  const int r = scan->GetPointId(2);
  EXPECT_EQ(body_->GetPointSelection(r), 0u) << "never set";
  EXPECT_EQ(body_->SetPointSelection(r, 0xFFFFFFFFu), S_OK);
  EXPECT_EQ(body_->GetPointSelection(r), 0xFFFFFFFFu);
  EXPECT_EQ(body_->GetPointSelection(scan->GetPointId(1)), 0u) << "values are per point";
  EXPECT_EQ(body_->SetPointSelection(0, 1), E_INVALIDARG) << "0 refers to no point";
  EXPECT_EQ(body_->Prepare(), S_OK);
  EXPECT_EQ(body_->GetPointSelection(r), 0u);
}

TEST_F(VOQCldBodySelectionTest, APointIsFoundByReferenceInTheListedCellsAndAfterTheyChange) {
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  VOQCldScan* first = Scan({{0, 0, 0}, {1, 0, 0}});
  set->AddScan(first);
  body_->AddCell(set);
  VOQCldUniCell* cell = nullptr;
  int number = 0;
  ASSERT_TRUE(body_->FindPoint(first->GetPointId(2), cell, number)) << "a scan reached through its set";
  EXPECT_EQ(cell, first);
  EXPECT_EQ(number, 2);

  // Points added and cells listed after the first look-up are found too.
  first->AddPoint(VOQMathPoint(2, 0, 0));
  ASSERT_TRUE(body_->FindPoint(first->GetPointId(3), cell, number));
  EXPECT_EQ(number, 3);
  VOQCldScan* second = Scan({VOQMathPoint(5, 5, 5)});
  body_->AddCell(second);
  ASSERT_TRUE(body_->FindPoint(second->GetPointId(1), cell, number));
  EXPECT_EQ(cell, second);
  // Renumbered points answer their new number.
  first->InsertPoint(1, VOQMathPoint(-1, 0, 0));
  ASSERT_TRUE(body_->FindPoint(first->GetPointId(4), cell, number));
  EXPECT_EQ(number, 4);

  cell = nullptr;
  number = -7;
  VOQCldScan* unlisted = Scan({VOQMathPoint(9, 9, 9)});
  EXPECT_FALSE(body_->FindPoint(unlisted->GetPointId(1), cell, number)) << "made in the body, never listed";
  EXPECT_FALSE(body_->FindPoint(0, cell, number));
  EXPECT_EQ(body_->RemoveCell(second), S_OK);
  EXPECT_FALSE(body_->FindPoint(second->GetPointId(1), cell, number)) << "no longer listed";
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(number, -7);
}

TEST_F(VOQCldBodySelectionTest, AScanAppendsACopyOfAReferencedPointOfItsBody) {
  VOQCldScan* source = Scan({{0, 0, 0}, {3, 4, 5}});
  source->SetPointColor(2, 99, 98, 97, 96);
  source->SetPointSymbol(2, 7);
  body_->AddCell(source);
  // The copy is made in the source body and listed in another one, as the tools do.
  VOQCldBody* other = factory_->CreateCldBody(body_);
  VOQCldScan* copy = factory_->CreateCldScan(body_);
  other->AddCell(copy);

  EXPECT_EQ(copy->AppendPointReference(source->GetPointId(2)), 1);
  VOQMathPoint p;
  copy->GetPoint(1, p);
  EXPECT_EQ(p, VOQMathPoint(3, 4, 5));
  unsigned char r = 0, g = 0, b = 0, a = 0;
  EXPECT_EQ(copy->GetPointColor(1, r, g, b, a), S_OK);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{99, 98, 97, 96}));
  int symbol = 0;
  copy->GetPointSymbol(1, symbol);
  EXPECT_EQ(symbol, 7);
  EXPECT_NE(copy->GetPointId(1), source->GetPointId(2)) << "a point of its own";
  EXPECT_EQ(copy->AppendPointReference(source->GetPointId(2) + 1000), 0) << "no such point";
  EXPECT_EQ(copy->GetNbPoints(0), 1);
}

TEST_F(VOQCldBodySelectionTest, AScanKeepsThePlaneItIsGiven) {
  VOQCldScan* scan = Scan({{0, 0, 2}, {1, 0, 2}});
  VOQMathPlane plane(VOQMathPoint(5, 5, 5), VOQMathVector(1, 0, 0));
  EXPECT_EQ(scan->GetPlane(plane), S_FALSE) << "none given yet";
  EXPECT_EQ(plane.GetOrigin(), VOQMathPoint(5, 5, 5)) << "untouched";
  scan->SetPlane(VOQMathPlane(VOQMathPoint(0, 0, 2), VOQMathVector(0, 0, 1)));
  EXPECT_EQ(scan->GetPlane(plane), S_OK);
  EXPECT_EQ(plane.GetOrigin(), VOQMathPoint(0, 0, 2));
}

}  // namespace
