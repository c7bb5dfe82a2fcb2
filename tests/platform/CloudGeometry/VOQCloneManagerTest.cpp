// Deep copies of cloud bodies: every listed cell with its content, in body order, the sets of
// polylines with copies of their polylines, attributes and completion.
#include <gtest/gtest.h>

#include "VOQCldCellAttributes.h"
#include "VOQCloneManager.h"
#include "VOQCloudGeometryFixture.h"
#include "VOQFaultPoints.h"

namespace {

// Runs on the fixture's factory and body, so originals and copies come from the same factory and
// their identifiers and counts can be compared directly.
class CloneManager : public VOQCloudGeometryFixture {
 protected:
  // Fault points are armed by name outside the test object, so they are cleared here lest one
  // still armed make a later test fail.
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
  // Copies one body with a manager of its own and returns the image. Null covers both a failed Run
  // and an image that is not a body, so a test that needs the reason must drive the manager
  // itself.
  VOQCldBody* Clone(VOQCldBody* body) {
    VOQCloneManager manager(factory_, 100, nullptr);
    manager.Add(body, nullptr);
    if (FAILED(manager.Run())) return nullptr;
    return dynamic_cast<VOQCldBody*>(manager.ReadImage(body));
  }
};

TEST_F(CloneManager, ACopyHoldsEveryListedCellWithItsContent) {
  VOQCldPolygon* mesh = Square(5.0);
  mesh->SetTriangleActive(2, false);
  mesh->SetPointColor(3, 10, 20, 30, 40);
  // The square has vertices 1 to 4, so this one is number 5. No triangle uses it and it can be
  // removed, which leaves a gap in the numbering that the copy must reproduce.
  mesh->AddVertex({9, 9, 9});
  mesh->RemoveVertex(5);
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(1.25, 2.5, 3.75);
  cloud->AddPoint(4, 5, 6);
  cloud->SetPointActive(2, false);
  cloud->SetPointSymbol(1, 7);
  VOQCldVectors* vectors = factory_->CreateCldVectors(body_);
  const float o[3] = {1, 2, 3}, v[3] = {0, 0, 1};
  vectors->AddVector(o, v, 2);
  // AddVector takes floats, whose step just above 1 is about 1.2e-7, so 1.000000001 would round to
  // 1. Writing the origin again in doubles shows whether the copy goes through floats.
  vectors->SetPoint(1, VOQMathPoint(1.000000001, 2, 3));
  VOQCldScan* inSet = Scan({{0, 0, 0}, {1, 1, 1}});
  VOQCldScan* alsoListed = Scan({{2, 2, 2}, {3, 3, 3}});
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  // Both scans are in the set but only the second is also listed on the body, which gives five
  // listed cells and one reachable through the set alone.
  set->AddScan(inSet);
  set->AddScan(alsoListed);
  for (VOQCldCell* c : {static_cast<VOQCldCell*>(mesh), static_cast<VOQCldCell*>(cloud),
                        static_cast<VOQCldCell*>(vectors), static_cast<VOQCldCell*>(set),
                        static_cast<VOQCldCell*>(alsoListed)})
    body_->AddCell(c);
  VOQCldCellAttributes::GetCellAttributes(mesh, 1)->SetCellName("Terrain");
  body_->Complete();

  VOQCldBody* copy = Clone(body_);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, body_);
  EXPECT_EQ(copy->GetFactory(), static_cast<VOQGeoFactory*>(factory_.get()));
  EXPECT_TRUE(copy->IsComplete());
  VOQListPtrVOQCldCell cells;
  copy->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  ASSERT_EQ(cells.Size(), 5);

  // Cells are numbered from 1 in the order they were added to the body, so each cast below also
  // checks that the copy keeps that order.
  auto* m = dynamic_cast<VOQCldPolygon*>(cells[1]);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, mesh);
  EXPECT_EQ(m->GetNbTriangles(1), 2);
  EXPECT_FALSE(m->IsTriangleActive(2));
  EXPECT_FALSE(m->IsPointActive(5)) << "a removed vertex stays removed";
  VOQMathPoint p;
  m->GetPoint(3, p);
  EXPECT_EQ(p.GetZ(), 5.0);
  unsigned char r, g, b, a;
  EXPECT_EQ(m->GetPointColor(3, r, g, b, a), S_OK);
  EXPECT_EQ(b, 30);
  VOQUnicodeString name;
  ASSERT_NE(VOQCldCellAttributes::GetCellAttributes(m, 0), nullptr);
  VOQCldCellAttributes::GetCellAttributes(m, 0)->GetCellName(name);
  EXPECT_EQ(name, "Terrain");
  EXPECT_NE(m->GetPointId(1), mesh->GetPointId(1)) << "copies get identifiers of their own";

  auto* c = dynamic_cast<VOQCldCloud*>(cells[2]);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetNbPoints(0), 2);
  EXPECT_FALSE(c->IsPointActive(2));
  int symbol = 0;
  c->GetPointSymbol(1, symbol);
  EXPECT_EQ(symbol, 7);

  auto* vc = dynamic_cast<VOQCldVectors*>(cells[3]);
  ASSERT_NE(vc, nullptr);
  vc->GetPoint(1, p);
  EXPECT_EQ(p.GetX(), 1.000000001) << "origins in full precision";
  EXPECT_EQ(vc->GetEntryState(1), 2);

  auto* s = dynamic_cast<VOQCldSetOfScans*>(cells[4]);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->GetNbScans(), 2);
  EXPECT_FALSE(copy->IsListed(s->GetScan(1), 1)) << "held by the set only, as in the original";
  EXPECT_EQ(s->GetScan(2), cells[5]) << "one copy of a polyline both listed and held";
}

TEST_F(CloneManager, AnEmptyBodyGivesAnEmptyCopy) {
  VOQCldBody* copy = Clone(body_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetNbCells(), 0);
}

TEST_F(CloneManager, WhatCannotBeCopied) {
  body_->AddCell(Square());
  {
    VOQCloneManager manager(factory_);
    EXPECT_EQ(manager.ReadImage(body_), nullptr) << "nothing before Run";
    manager.Add(body_);
    VOQCldPolygon* first = Square();
    manager.Add(first);  // a cell is no body: not copied
    ASSERT_EQ(manager.Run(), S_OK);
    EXPECT_EQ(manager.ReadImage(first), nullptr);
  }
  // Counted after the successful run above, so only the failing copy below could change the
  // number.
  const int bodies = factory_->GetNbGeometries();
  {
    // The body holds a polygon, so copying it has to pass through this creation, and the failure
    // comes after the copy has begun.
    VOQFaultGuard fail("VOQGeoFactoryProtected::CreateCldPolygon");
    EXPECT_EQ(Clone(body_), nullptr);
    EXPECT_EQ(factory_->GetNbGeometries(), bodies) << "a failed copy leaves nothing behind";
  }
  // Same body as the run that succeeded above; only the second constructor argument differs, and
  // the refusal shows up in Run.
  VOQCloneManager wrongType(factory_, 3);
  wrongType.Add(body_);
  EXPECT_EQ(wrongType.Run(), E_FAIL);
  VOQCloneManager targeted(factory_);
  // A target other than null is refused as well, which is why Clone passes null.
  targeted.Add(body_, body_);
  EXPECT_EQ(targeted.Run(), E_FAIL);
}

}  // namespace
