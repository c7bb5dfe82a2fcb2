// The duplicate of a body's selected points: cells reduced to their selected points, sets of
// scans kept or flattened by the option, nothing left behind when it fails.
#include <gtest/gtest.h>

#include <vector>

#include "VOQCldCellAttributes.h"
#include "VOQCldOperFixture.h"
#include "VOQCloudSmartDuplicateOper.h"
#include "VOQFaultPoints.h"

namespace {

// Each test starts from seven points, 3 + 2 in the two scans and 2 in the cloud, selects some of
// them and runs the operator for selection value 5, which Select gives by default. The x values
// differ within each cell, so Xs is enough to tell which points were taken and in what order.
class VOQCloudSmartDuplicateOperTest : public VOQCldOperFixture {
 protected:
  // A body listing a set of two scans (the first named "120", coloured and given a plane)
  // and a cloud.
  void SetUp() override {
    VOQCldOperFixture::SetUp();
    body_ = Body();
    set_ = factory_->CreateCldSetOfScans(body_);
    first_ = Scan(body_, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}});
    second_ = Scan(body_, {{0, 5, 1}, {1, 5, 1}});
    // The new scans are taken off the body's own list before they join the set, so that they are
    // reached only through it.
    body_->RemoveCell(first_);
    body_->RemoveCell(second_);
    set_->AddScan(first_);
    set_->AddScan(second_);
    body_->AddCell(set_);
    first_->SetPointColor(3, 10, 20, 30, 40);
    first_->SetPlane(VOQMathPlane(VOQMathPoint(0, 0, 1), VOQMathVector(0, 0, 1)));
    VOQCldCellAttributes* a = VOQCldCellAttributes::GetCellAttributes(first_, 1);
    a->SetCellName("120");
    a->SetCellColor(1, 2, 3);
    cloud_ = Cloud(body_, {{7, 7, 7}, {8, 8, 8}});
  }
  // A fault still armed when a test stops early would otherwise reach the next test.
  void TearDown() override { VOQFaultPoints::DisarmAll(); }

  // The body keeps the selection by point identifier, so the cell's point numbers are translated
  // first. This works for scans inside the set as well as for listed cells.
  void Select(VOQCldUniCell* cell, std::vector<int> numbers, unsigned int value = 5) {
    for (int i : numbers) body_->SetPointSelection(cell->GetPointId(i), value);
  }
  static std::vector<double> Xs(const VOQCldCell* cell) {
    std::vector<double> xs;
    // The cast is unchecked: pass only cells that hold points themselves, not a set of scans.
    const auto* u = static_cast<const VOQCldUniCell*>(cell);
    for (int i = 1; i <= u->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      u->GetPoint(i, p);
      xs.push_back(p.GetX());
    }
    return xs;
  }

  VOQCldBody* body_ = nullptr;
  VOQCldSetOfScans* set_ = nullptr;
  VOQCldScan *first_ = nullptr, *second_ = nullptr;
  VOQCldCloud* cloud_ = nullptr;
};

TEST_F(VOQCloudSmartDuplicateOperTest, OptionOneKeepsTheSetWithItsReducedScans) {
  Select(first_, {1, 3});
  Select(cloud_, {2});
  Select(second_, {1}, 6);  // another value: not taken
  VOQCloudSmartDuplicateOper duplicate(body_, 5);
  duplicate.SetOption(1);
  ASSERT_EQ(duplicate.Run(), S_OK);
  VOQCldBody* copy = duplicate.GetResult();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, body_);
  EXPECT_EQ(copy->GetFactory(), body_->GetFactory());
  VOQListPtrVOQCldCell cells;
  copy->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  ASSERT_EQ(cells.Size(), 2) << "the set and the cloud; the second scan is left empty and dropped";
  auto* set = dynamic_cast<VOQCldSetOfScans*>(cells[1]);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetNbScans(), 1);
  VOQCldScan* scan = set->GetScan(1);
  EXPECT_EQ(Xs(scan), (std::vector<double>{0, 2}));
  unsigned char r = 0, g = 0, b = 0, a = 0;
  // Source point 3 becomes number 2 once the unselected point 2 is dropped, and its colour has to
  // move with it.
  EXPECT_EQ(scan->GetPointColor(2, r, g, b, a), S_OK);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{10, 20, 30, 40}));
  VOQMathPlane plane;
  EXPECT_EQ(scan->GetPlane(plane), S_OK);
  VOQUnicodeString name;
  ASSERT_NE(VOQCldCellAttributes::GetCellAttributes(scan, 0), nullptr);
  EXPECT_TRUE(VOQCldCellAttributes::GetCellAttributes(scan, 0)->GetCellName(name));
  EXPECT_EQ(name, "120");
  EXPECT_EQ(Xs(cells[2]), (std::vector<double>{8}));
  EXPECT_EQ(body_->GetNbPoints(), 7) << "the source is left as it was";
}

// SetOption is not called, so this also pins 0 as the default. The scans keep their order: the
// first is left with its point 2 (x 1), the second is whole (x 0 and 1).
TEST_F(VOQCloudSmartDuplicateOperTest, OptionZeroListsTheScansWithoutTheirSet) {
  Select(first_, {2});
  Select(second_, {1, 2});
  VOQCloudSmartDuplicateOper duplicate(body_, 5);
  ASSERT_EQ(duplicate.Run(), S_OK);
  VOQListPtrVOQCldCell cells;
  duplicate.GetResult()->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  ASSERT_EQ(cells.Size(), 2);
  EXPECT_EQ(cells[1]->GetCellType(), VOQCldScan::TypeCode);
  EXPECT_EQ(Xs(cells[1]), (std::vector<double>{1}));
  EXPECT_EQ(Xs(cells[2]), (std::vector<double>{0, 1}));
}

TEST_F(VOQCloudSmartDuplicateOperTest, FailuresLeaveNothingInTheFactory) {
  const int before = factory_->GetNbGeometries();
  struct Case {
    const char* why;
    bool selectMeshPoint;
    bool selectAny;
    const char* fault;
  };
  const Case cases[] = {
      {"nothing selected", false, false, nullptr},
      {"a selected mesh vertex would be lost", true, true, nullptr},
      {"fault point", false, true, "VOQCloudSmartDuplicateOper::Run"},
  };
  VOQCldPolygon* mesh = Square(body_);
  const int withMesh = factory_->GetNbGeometries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the selection of the previous row; otherwise the mesh vertex selected in the second
    // row could explain the failure of the third.
    body_->Prepare();
    // The mesh row selects a cloud point as well, so its failure comes from the mesh vertex and
    // not from an empty selection.
    if (c.selectAny) Select(cloud_, {1});
    if (c.selectMeshPoint) Select(mesh, {1});
    // Nothing disarms the fault inside this test, yet the last Run must succeed, so the single Run
    // of this row has to use it up.
    if (c.fault) VOQFaultPoints::Arm(c.fault, 1);
    VOQCloudSmartDuplicateOper duplicate(body_, 5);
    EXPECT_EQ(duplicate.Run(), E_FAIL);
    EXPECT_EQ(duplicate.GetResult(), nullptr);
    EXPECT_EQ(factory_->GetNbGeometries(), withMesh);
  }
  EXPECT_EQ(VOQCloudSmartDuplicateOper(nullptr, 5).Run(), E_FAIL);
  // A mesh without a selected point is dropped like any empty cell.
  body_->Prepare();
  Select(cloud_, {1});
  VOQCloudSmartDuplicateOper duplicate(body_, 5);
  EXPECT_EQ(duplicate.Run(), S_OK);
  // Only the cloud remains: neither the mesh nor the two scans have a selected point, and the set
  // drops out with its scans.
  EXPECT_EQ(duplicate.GetResult()->GetNbCells(), 1);
  // Compared with the count from before the mesh was added: a mesh put into an existing body adds
  // nothing to it, so the one extra geometry is the result body.
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1);
}

}  // namespace
