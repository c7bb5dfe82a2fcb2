/*
 * Checks the services that turn a body's cells into point sets, chain such sets end to end, and
 * build a body from them. InitPoints fills a list with new sets, PointsReorg rewrites a list in
 * place and reports where each input went, and CreateCldBodyFromSet makes one cell per set or a
 * single one for all. The sets are plain heap objects, so the tests keep them in OwnedSets, which
 * frees them on every way out of a test.
 */
#include "VOQCldScanServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VOQCldOperFixture.h"

namespace {

using Points = std::vector<std::vector<double>>;

// The caller owns the returned set; the tests append it to an OwnedSets at once. Each point must
// have three values, because AddPoint receives a bare pointer without a length.
VOQMathSetOfPointsND* Set(const Points& points) {
  auto* s = new VOQMathSetOfPointsND(3);
  for (const auto& p : points) s->AddPoint(p.data());
  return s;
}

// Copies the coordinates out so that whole sets compare with ==. Points are numbered from 1, and
// three values are read for each, so this fits 3-D sets only.
Points PointsOf(const VOQMathSetOfPointsND* s) {
  Points out;
  for (int i = 1; i <= s->GetNbPoints(); ++i) out.emplace_back(s->GetCoords(i), s->GetCoords(i) + 3);
  return out;
}

// The sets a service made, deleted at scope exit.
struct OwnedSets {
  VOQListPtrVOQMathSetOfPointsND sets;
  // Deletes what the list holds at that moment, which after PointsReorg is the chains and not the
  // sets first appended.
  ~OwnedSets() {
    for (VOQMathSetOfPointsND* s : sets) delete s;
  }
};

// Gives these tests a suite name of their own. The PointsReorg tests need no factory and use plain
// TEST under another name, as GoogleTest does not allow TEST and TEST_F in the same suite.
class VOQCldScanServicesTest : public VOQCldOperFixture {};

TEST_F(VOQCldScanServicesTest, InitPointsMakesOneSetPerPointCellOfActivePoints) {
  VOQCldBody* body = Body();
  Cloud(body, {{1, 1, 1}, {2, 2, 2}});
  VOQCldScan* scan = Scan(body, {{0, 0, 0}, {5, 0, 0}, {9, 0, 0}});
  scan->SetPointActive(2, false);
  Square(body, 3.0);
  const float origin[3] = {0, 0, 0}, vector[3] = {1, 0, 0};
  VOQCldVectors* vectors = factory_->CreateCldVectors(body);
  vectors->AddVector(origin, vector, 0);
  // A vectors cell yields no set: the body gets six cells, but only four sets are expected.
  body->AddCell(vectors);
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body);
  VOQCldScan* held = factory_->CreateCldScan(body);
  held->AddPoint({7, 7, 7});
  // The held scan is added to the set and not to the body itself, which is what makes option 0
  // find four sets and option 1 three.
  set->AddScan(held);
  body->AddCell(set);
  // A cloud without points adds no set either.
  Cloud(body, {});

  OwnedSets all, own;
  EXPECT_EQ(VOQCldScanServices::InitPoints(body, all.sets, 0), 1);
  ASSERT_EQ(all.sets.Size(), 4);
  EXPECT_EQ(PointsOf(all.sets[1]), (Points{{1, 1, 1}, {2, 2, 2}}));
  EXPECT_EQ(PointsOf(all.sets[2]), (Points{{0, 0, 0}, {9, 0, 0}})) << "inactive points are left out";
  EXPECT_EQ(all.sets[3]->GetNbPoints(), 4) << "mesh vertices";
  EXPECT_EQ(PointsOf(all.sets[4]), (Points{{7, 7, 7}})) << "the scan held by a set, with option 0";

  EXPECT_EQ(VOQCldScanServices::InitPoints(body, own.sets, 1), 1);
  EXPECT_EQ(own.sets.Size(), 3) << "option 1: only the cells added to the body";

  OwnedSets none;
  // A null body and a body without cells both answer 0 and leave the list empty.
  EXPECT_EQ(VOQCldScanServices::InitPoints(nullptr, none.sets, 0), 0);
  EXPECT_EQ(VOQCldScanServices::InitPoints(Body(), none.sets, 0), 0);
  EXPECT_EQ(none.sets.Size(), 0);
}

TEST(VOQCldScanServices, PointsReorgChainsPolylinesEndToEndWithinTheTolerance) {
  struct Case {
    const char* why;
    std::vector<Points> in;
    // Largest gap between two ends that still joins them. With 0.001, ends at 1 and 1.0005 join
    // and the chain keeps only the point at 1, while 1.002 starts a chain of its own.
    double tolerance;
    std::vector<Points> chains;
    // One entry per input set: the number, from 1, of the chain it went into. In the case out of
    // order, set 4 (1 to 2) goes before set 1 (2 to 3), and only then can set 3 (0 to 1) join, so
    // a single pass forward would not do. The lone point is chain 2, hence 1, 2, 1, 1.
    std::vector<int> reorg;
  } cases[] = {
      {"in order", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {1, 1, 1}},
      {"pieces turned the other way", {{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1, 0, 0}}, {{3, 0, 0}, {2, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {1, 1, 1}},
      {"a piece before the first one, either way",
       {{{1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {-1, 0, 0}}, {{3, 0, 0}, {2, 0, 0}}}, 0.001,
       {{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {1, 1, 1, 1}},
      {"out of order", {{{2, 0, 0}, {3, 0, 0}}, {{9, 9, 9}}, {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{9, 9, 9}}}, {1, 2, 1, 1}},
      {"a gap within the tolerance", {{{0, 0, 0}, {1, 0, 0}}, {{1.0005, 0, 0}, {2, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, {1, 1}},
      {"a gap beyond it", {{{0, 0, 0}, {1, 0, 0}}, {{1.002, 0, 0}, {2, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}}, {{1.002, 0, 0}, {2, 0, 0}}}, {1, 2}},
      {"a gap in z only", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 5}, {2, 0, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 5}, {2, 0, 0}}}, {1, 2}},
      {"three that do not chain", {{{0, 0, 0}, {1, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}, {{0, 5, 0}, {0, 6, 0}}}, 0.001,
       {{{0, 0, 0}, {1, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}, {{0, 5, 0}, {0, 6, 0}}}, {1, 2, 3}},
      {"an empty set joins nothing", {{}, {{0, 0, 0}, {1, 0, 0}}}, 0.001, {{}, {{0, 0, 0}, {1, 0, 0}}}, {1, 2}},
      {"nothing", {}, 0.001, {}, {}},
  };
  for (const Case& c : cases) {
    OwnedSets owned;
    for (const Points& p : c.in) owned.sets.Append(Set(p));
    // Starts with a stale value, which must be gone afterwards even when there is no set at all.
    VOQRawCollint reorg{42};
    ASSERT_EQ(VOQCldScanServices::PointsReorg(owned.sets, reorg, c.tolerance), S_OK) << c.why;
    std::vector<Points> chains;
    for (const VOQMathSetOfPointsND* s : owned.sets) chains.push_back(PointsOf(s));
    EXPECT_EQ(chains, c.chains) << c.why;
    EXPECT_EQ(reorg.data(), c.reorg) << c.why;
  }
}

TEST(VOQCldScanServices, PointsReorgRefusesBadInputAndChangesNothing) {
  OwnedSets owned;
  owned.sets.Append(Set({{0, 0, 0}, {1, 0, 0}}));
  // The two sets share the end (1, 0, 0) and would join under a valid tolerance, so a size still
  // at 2 proves that nothing was done.
  owned.sets.Append(Set({{1, 0, 0}, {2, 0, 0}}));
  VOQRawCollint reorg{7};
  for (double tolerance : {-1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_EQ(VOQCldScanServices::PointsReorg(owned.sets, reorg, tolerance), E_INVALIDARG) << tolerance;
    EXPECT_EQ(owned.sets.Size(), 2);
    EXPECT_EQ(reorg.data(), std::vector<int>{7});
  }
  // One set of the wrong dimension refuses the whole list, although the first two could be
  // chained.
  owned.sets.Append(new VOQMathSetOfPointsND(2));
  EXPECT_EQ(VOQCldScanServices::PointsReorg(owned.sets, reorg, 0.001), E_INVALIDARG) << "a 2-D set";
  EXPECT_EQ(owned.sets.Size(), 3);
}

TEST_F(VOQCldScanServicesTest, CreateCldBodyFromSetMakesCellsOfTheSets) {
  OwnedSets owned;
  owned.sets.Append(Set({{0, 0, 0}, {1, 0, 0}}));
  // An empty set makes no cell: three sets give the counts 2 and 1, and grouping them gives one
  // cell of 2 + 1 = 3 points.
  owned.sets.Append(Set({}));
  owned.sets.Append(Set({{5, 5, 5}}));

  struct Case {
    const char* why;
    int type, grouping;
    unsigned int code;
    std::vector<int> counts;
  } cases[] = {
      {"point sets, one per set", 0, 0, VOQCldCloud::TypeCode, {2, 1}},
      {"polylines, one per set", 1, 0, VOQCldScan::TypeCode, {2, 1}},
      {"one point set for all", 0, 1, VOQCldCloud::TypeCode, {3}},
  };
  for (const Case& c : cases) {
    VOQCldBody* body = VOQCldScanServices::CreateCldBodyFromSet(factory_, owned.sets, c.type, c.grouping);
    ASSERT_NE(body, nullptr) << c.why;
    // The new body already belongs to the factory and is complete, so the caller has neither step
    // left to do.
    EXPECT_TRUE(factory_->Contains(body)) << c.why;
    EXPECT_TRUE(body->IsComplete()) << c.why;
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCell::TypeCode, 1);
    std::vector<int> counts;
    for (VOQCldCell* cell : cells) {
      EXPECT_EQ(cell->GetCellType(), c.code) << c.why;
      counts.push_back(static_cast<VOQCldUniCell*>(cell)->GetNbPoints(1));
    }
    EXPECT_EQ(counts, c.counts) << c.why;
  }
  VOQCldBody* body = VOQCldScanServices::CreateCldBodyFromSet(factory_, owned.sets, 0, 0);
  double xyz[3];
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  // Cells are numbered from 1, and cell 2 comes from the third set because the empty second one
  // was skipped.
  static_cast<VOQCldUniCell*>(cells[2])->GetPoint(1, xyz);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 3), (std::vector<double>{5, 5, 5}));

  OwnedSets empty;
  empty.sets.Append(Set({}));
  // Counted before the refused calls, so that a body created and then abandoned in the factory
  // would show up at the end.
  const int before = factory_->GetNbGeometries();
  EXPECT_EQ(VOQCldScanServices::CreateCldBodyFromSet(nullptr, owned.sets, 0, 0), nullptr) << "no factory";
  EXPECT_EQ(VOQCldScanServices::CreateCldBodyFromSet(factory_, empty.sets, 0, 0), nullptr) << "no point";
  // Cell type and grouping each accept 0 and 1 in the cases above; 2 is refused with a null body.
  EXPECT_EQ(VOQCldScanServices::CreateCldBodyFromSet(factory_, owned.sets, 2, 0), nullptr) << "cell type";
  EXPECT_EQ(VOQCldScanServices::CreateCldBodyFromSet(factory_, owned.sets, 0, 2), nullptr) << "grouping";
  EXPECT_EQ(factory_->GetNbGeometries(), before);
}

}  // namespace
