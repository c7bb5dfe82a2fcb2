// Cloud bodies: making, adding and removing cells, listing them by type code, points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VOQCloudGeometryFixture.h"
#include "VOQFaultPoints.h"

namespace {
// Exercises cloud bodies through the factory: which cells a body owns, which it lists, and how
// points, boxes and lifetimes follow. The fixture supplies a factory and a body, and the tests
// build cells in them. Making a cell gives it an owner; a separate AddCell call, directly or
// through a set of scans, makes it visible to listing and counting. Listed gathers the cells of a
// type code in body order, so the tests can compare whole sequences.
std::vector<VOQCldCell*> Listed(const VOQCldBody* body, unsigned int type, int option) {
  VOQListPtrVOQCldCell cells;
  EXPECT_EQ(body->GetAllCells(cells, type, option), S_OK);
  return cells.data();
}
}  // namespace

using VOQCldBodyTest = VOQCloudGeometryFixture;

TEST_F(VOQCldBodyTest, MakingAddingAndRemovingACellAreThreeDifferentThings) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->GetBody(), body_);
  EXPECT_EQ(body_->GetNbCells(), 0) << "a cell made but never added is never listed";
  // Two counts are kept apart: owned cells grow when a cell is made, listed cells only when it is
  // added.
  EXPECT_EQ(body_->GetNbOwnedCells(), 1);

  EXPECT_EQ(body_->AddCell(cloud), cloud);
  EXPECT_EQ(body_->AddCell(cloud), cloud) << "adding is idempotent";
  EXPECT_EQ(body_->GetNbCells(), 1);

  // The extra reference keeps the raw pointer usable after RemoveCell, whatever the body releases.
  VOQCldCell_var held = cloud;
  EXPECT_EQ(body_->RemoveCell(cloud), S_OK);
  // Removing a cell that is not listed is harmless and answers S_FALSE, unlike a null cell, which
  // is an invalid argument.
  EXPECT_EQ(body_->RemoveCell(cloud), S_FALSE);
  EXPECT_EQ(body_->GetNbCells(), 0);
  EXPECT_EQ(cloud->AddPoint(1, 2, 3), 1) << "a removed cell lives on in its body";
  EXPECT_EQ(body_->GetNbOwnedCells(), 1);
  EXPECT_EQ(body_->AddCell(cloud), cloud) << "and can be listed again";
  EXPECT_EQ(body_->GetNbCells(), 1);
  EXPECT_EQ(body_->AddCell(nullptr), nullptr);
  EXPECT_EQ(body_->RemoveCell(nullptr), E_INVALIDARG);
}

TEST_F(VOQCldBodyTest, ListsByTypeCodeInBodyOrderAndReachesTheScansOfSetsWithTheOptionOff) {
  VOQCldPolygon* mesh = Square();
  VOQCldSetOfScans* ridges = factory_->CreateCldSetOfScans(body_);
  VOQCldScan* a = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQCldScan* b = Scan({{0, 1, 0}, {1, 1, 0}});
  VOQCldScan* drop = Scan({{0, 0, 5}, {0, 0, 1}});
  VOQCldVectors* slopes = factory_->CreateCldVectors(body_);
  // The set takes b before a, the reverse of their making, so the expected lists can tell the
  // set's order from the order of creation.
  ASSERT_EQ(ridges->AddScan(b), S_OK);
  ASSERT_EQ(ridges->AddScan(a), S_OK);
  EXPECT_EQ(ridges->AddScan(a), S_FALSE);
  // Body order: drop, mesh, ridges (holding b, a), a again directly, slopes.
  for (VOQCldCell* c : std::initializer_list<VOQCldCell*>{drop, mesh, ridges, a, slopes}) body_->AddCell(c);

  // Scans with option 0 show the rule: drop comes first, the mesh is passed over, the set yields b
  // and a, and the direct a is not repeated, giving drop, b, a. Option 1 ignores what the set
  // holds and gives drop, a.
  struct Case {
    unsigned int type;
    int option;
    std::vector<VOQCldCell*> expected;
    const char* why;
  } cases[] = {
      {VOQCldScan::TypeCode, 1, {drop, a}, "option on: only the scans added to the body"},
      {VOQCldScan::TypeCode, 0, {drop, b, a}, "option off: a set's scans follow it, each once"},
      {VOQCldPolygon::TypeCode, 0, {mesh}, "meshes"},
      {VOQCldSetOfScans::TypeCode, 1, {ridges}, "sets of scans"},
      {VOQCldVectors::TypeCode, 1, {slopes}, "vector sets"},
      {VOQCldCloud::TypeCode, 0, {}, "no point set"},
      {VOQCldCell::TypeCode, 1, {drop, mesh, ridges, a, slopes}, "any cell, option on"},
      {VOQCldCell::TypeCode, 0, {drop, mesh, ridges, b, a, slopes}, "any cell, option off"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(body_, c.type, c.option), c.expected) << c.why;
    // The count must agree with the list for the same type and option.
    EXPECT_EQ(body_->GetNbCells(c.type, c.option), static_cast<int>(c.expected.size())) << c.why;
  }
  VOQListPtrVOQCldCell cells;
  // The list starts with one cell, so size 0 afterwards proves that it is emptied even when the
  // type code is refused.
  cells.Append(mesh);
  EXPECT_EQ(body_->GetAllCells(cells, 0x0D299999u, 0), E_INVALIDARG);
  EXPECT_EQ(cells.Size(), 0) << "the list is emptied first";
}

TEST_F(VOQCldBodyTest, RemovingASetUnlistsItsScansAndRemovingAScanTakesItOutOfTheSets) {
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  VOQCldScan* a = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQCldScan* b = Scan({{0, 1, 0}, {1, 1, 0}});
  VOQCldScan* other = Scan({{5, 5, 0}, {6, 6, 0}});
  set->AddScan(a);
  set->AddScan(b);
  body_->AddCell(set);
  body_->AddCell(a);
  body_->AddCell(other);

  EXPECT_EQ(body_->RemoveCell(b), S_OK) << "b is listed through the set only";
  EXPECT_FALSE(set->Holds(b));
  // Scan a stands where the set stands, ahead of other, and its direct entry adds nothing.
  EXPECT_EQ(Listed(body_, VOQCldScan::TypeCode, 0), (std::vector<VOQCldCell*>{a, other}));

  // Unlisting works on the scans that the set holds at this moment. By now that is a alone,
  // because b was taken out above.
  EXPECT_EQ(body_->RemoveCell(set), S_OK);
  EXPECT_EQ(Listed(body_, VOQCldCell::TypeCode, 0), (std::vector<VOQCldCell*>{other}))
      << "the set's scan a, also added directly, is unlisted with it";
  EXPECT_EQ(set->GetNbScans(), 1) << "the set keeps what it holds";
}

TEST_F(VOQCldBodyTest, ABodyMadeFromAnotherIsEmptyAndInTheSameFactory) {
  body_->AddCell(Square());
  VOQGeoFactoryProtected_var other;
  other.Attach(VOQGeoFactoryProtected::CreateFactory());
  // The call goes to one factory with an entity of another, and the entity decides where the new
  // body lives.
  VOQCldBody* made = other->CreateCldBody(body_);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFactory(), factory_.get()) << "the entity's factory";
  EXPECT_TRUE(factory_->Contains(made));
  EXPECT_EQ(other->GetNbGeometries(), 0);
  EXPECT_EQ(made->GetNbCells(), 0) << "nothing is copied";
  EXPECT_EQ(made->GetNbOwnedCells(), 0);

  // Unlike creation from a body, a merge does bring in cells; a body cannot be merged into itself.
  EXPECT_EQ(made->Merge(body_), S_OK);
  EXPECT_EQ(made->GetNbCells(VOQCldPolygon::TypeCode, 1), 1) << "a merge lists the other body's cells";
  EXPECT_EQ(made->Merge(made), E_INVALIDARG);
}

TEST_F(VOQCldBodyTest, PointIdentifiersAreUniqueInTheFactoryAndFindTheirCoordinates) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  cloud->AddPoint(10, 20, 30);
  cloud->AddPoint(11, 21, 31);
  VOQCldPolygon* mesh = Square(2.0);
  VOQCldBody* second = factory_->CreateCldBody();
  VOQCldCloud* far = factory_->CreateCldCloud(second);
  far->AddPoint(-1, -1, -1);
  body_->AddCell(cloud);
  body_->AddCell(mesh);

  // Two cloud points and the four corners of the square make 6. The point of the second body is
  // not counted.
  EXPECT_EQ(body_->GetNbPoints(1), 6);
  int n = 0;
  int* ids = nullptr;
  ASSERT_EQ(body_->GetPointIdentifiers(n, ids), S_OK);
  // The arrays handed out belong to the caller and are freed with delete[].
  std::unique_ptr<int[]> owned(ids);
  ASSERT_EQ(n, 6);
  std::vector<int> all(ids, ids + n);
  // The identifier from the other body joins the check, since uniqueness must hold across the
  // factory and not just within one body.
  all.push_back(far->GetPointId(1));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "no identifier twice in the factory";

  double* xyz = nullptr;
  // Picks are out of order on purpose: ids[5] is the last corner of the square, (0, 1, 2), and
  // ids[1] is the second cloud point, (11, 21, 31). The coordinates come back in the order asked.
  const int pick[2] = {ids[5], ids[1]};
  ASSERT_EQ(body_->GetPointsCoordinates(2, pick, xyz), S_OK);
  std::unique_ptr<double[]> coords(xyz);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 6), (std::vector<double>{0, 1, 2, 11, 21, 31}));

  double one[3] = {0, 0, 0};
  EXPECT_EQ(body_->GetPointCoordinates(far->GetPointId(1), one), E_FAIL) << "a point of another body";
  const int unknown[1] = {far->GetPointId(1)};
  // A non-null start value shows that the failing call itself sets the output to null.
  double* none = reinterpret_cast<double*>(1);
  EXPECT_EQ(body_->GetPointsCoordinates(1, unknown, none), E_FAIL);
  EXPECT_EQ(none, nullptr);

  // Deactivated points leave the active count: the difference shows a working zone.
  ASSERT_EQ(cloud->SetPointActive(2, false), S_OK);
  EXPECT_EQ(body_->GetNbPoints(1), 5);
  EXPECT_EQ(body_->GetNbPoints(0), 6);
}

TEST_F(VOQCldBodyTest, CompletionSetsTheBoxesOfTheListedCells) {
  VOQCldScan* scan = factory_->CreateCldScan(body_);
  scan->AddPoint(0, 0, 0);
  scan->AddPoint(3, -2, 7);
  body_->AddCell(scan);
  EXPECT_FALSE(scan->IsComplete());
  EXPECT_EQ(body_->Complete(), S_OK);
  EXPECT_TRUE(scan->IsComplete());
  // The box takes its limits axis by axis, lower then upper: x 0 to 3, y -2 to 0, z 0 to 7.
  EXPECT_EQ(body_->GetBoundingBox(), VOQMathBox(0, 3, -2, 0, 0, 7));
  ASSERT_EQ(scan->SetPoint(2, {3, -2, 9}), S_OK);
  EXPECT_FALSE(scan->IsComplete()) << "a change of content undoes the completion";
  // The box is current although Complete was not called again: z now reaches 9.
  EXPECT_EQ(scan->GetBoundingBox(), VOQMathBox(0, 3, -2, 0, 0, 9));
  EXPECT_TRUE(VOQMathBox().IsEmpty());
  EXPECT_TRUE(factory_->CreateCldBody()->GetBoundingBox().IsEmpty());
}

TEST_F(VOQCldBodyTest, RemovingABodyReleasesItAndCellsOutlivingTheirBodyForgetIt) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldScan* scan = factory_->CreateCldScan(body);
  // This reference keeps the scan alive past its body, so the raw pointer can still be read below.
  // The live count is taken after it, so only what the removal frees lowers the count.
  VOQCldScan_var kept = scan;
  const long live = VOQBaseUnknown::LiveCount();
  EXPECT_EQ(factory_->Remove(body, 1), S_OK);
  EXPECT_LT(VOQBaseUnknown::LiveCount(), live) << "the body is gone";
  EXPECT_EQ(scan->GetBody(), nullptr);
  EXPECT_EQ(scan->GetFactory(), nullptr);
  EXPECT_EQ(scan->AddPoint(1, 1, 1), 1) << "a point without factory has no identifier but is kept";
  EXPECT_EQ(scan->GetPointId(1), 0);
  EXPECT_EQ(factory_->Remove(nullptr), E_INVALIDARG);

  VOQGeoFactoryProtected_var other;
  other.Attach(VOQGeoFactoryProtected::CreateFactory());
  // A body the factory does not hold gives S_FALSE and stays where it is, while null is an error.
  EXPECT_EQ(other->Remove(body_), S_FALSE) << "a body of another factory";
  EXPECT_TRUE(factory_->Contains(body_));
}

TEST_F(VOQCldBodyTest, RemovingACellThroughTheFactoryUnlistsItFromItsBody) {
  VOQCldVectors* vectors = factory_->CreateCldVectors(body_);
  body_->AddCell(vectors);
  EXPECT_EQ(factory_->Remove(vectors, 0), S_OK);
  EXPECT_EQ(body_->GetNbCells(), 0);
  // The body still owns the cell: removal through the factory ends the listing, not the ownership.
  EXPECT_EQ(body_->GetNbOwnedCells(), 1);
}

TEST_F(VOQCldBodyTest, CreationFailsWhenItsFaultPointIsArmed) {
  struct Case {
    const char* point;
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // name its own maker.
    bool (*make)(VOQGeoFactoryProtected*, VOQCldBody*);
  } cases[] = {
      {"VOQGeoFactoryProtected::CreateCldBody", [](VOQGeoFactoryProtected* f, VOQCldBody*) { return f->CreateCldBody() != nullptr; }},
      {"VOQGeoFactoryProtected::CreateCldCloud", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldCloud(b) != nullptr; }},
      {"VOQGeoFactoryProtected::CreateCldScan", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldScan(b) != nullptr; }},
      {"VOQGeoFactoryProtected::CreateCldPolygon", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldPolygon(b) != nullptr; }},
      {"VOQGeoFactoryProtected::CreateCldVectors", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldVectors(b) != nullptr; }},
      {"VOQGeoFactoryProtected::CreateCldSetOfScans", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldSetOfScans(b) != nullptr; }},
      {"VOQBaseUnknown::operator new", [](VOQGeoFactoryProtected* f, VOQCldBody* b) { return f->CreateCldScan(b) != nullptr; }},
  };
  for (const Case& c : cases) {
    {
      // The inner block ends the guard's life before the same maker is called again, which must
      // then succeed.
      VOQFaultGuard guard(c.point);
      EXPECT_FALSE(c.make(factory_, body_)) << c.point;
    }
    EXPECT_TRUE(c.make(factory_, body_)) << c.point << " disarmed";
  }
  EXPECT_EQ(factory_->CreateCldScan(nullptr), nullptr);
  // The cells made in the loop were never added, so the body lists none.
  EXPECT_EQ(body_->GetNbCells(), 0);
  EXPECT_EQ(VOQGeoFactoryProtected::GetFactoryProtectedInterface(nullptr), nullptr);
  EXPECT_EQ(VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory_.get()), factory_.get());
}

TEST_F(VOQCldBodyTest, ABodyMadeFromASetOfPointsKeepsItAsItsStoreAndListsNoCell) {
  VOQCldSetOfPointsD_var points;
  points.Attach(factory_->CreateCldSetOfPointsD());
  ASSERT_TRUE(points);
  EXPECT_EQ(points->GetFactory(), factory_.get());
  EXPECT_EQ(points->AddPoint({1, 2, 3}), 1);
  VOQMathPoint p;
  EXPECT_EQ(points->GetPoint(1, p), S_OK);
  EXPECT_EQ(p.GetZ(), 3.0);
  EXPECT_EQ(points->GetPoint(2, p), E_INVALIDARG);

  VOQCldBody* body = factory_->CreateCldBody(points.get());
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(factory_->Contains(body));
  EXPECT_EQ(body->GetPointStore(), points.get());
  EXPECT_EQ(body->GetNbCells(VOQCldCell::TypeCode, 0), 0) << "the store is no cell";
  EXPECT_EQ(body->GetNbCells(VOQCldCloud::TypeCode, 0), 0);
  EXPECT_EQ(body->GetNbPoints(), 0) << "nor are its points those of the body's cells";
  EXPECT_EQ(body_->GetPointStore(), nullptr);

  // The body holds the set when its maker lets it go, until the body itself goes.
  VOQCldSetOfPointsD* raw = points.get();
  // The added count allows the raw pointer to outlive the handle. With handle, body and raw there
  // are three holds; dropping the handle and then raw leaves 1, the body's own.
  raw->AddRef();
  points = nullptr;
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(factory_->Remove(body), S_OK);

  // The cast selects the overload that takes a set of points, since a bare nullptr would fit the
  // one taking a body as well.
  EXPECT_EQ(factory_->CreateCldBody(static_cast<VOQCldSetOfPointsD*>(nullptr)), nullptr);
  VOQFaultPoints::Arm("VOQGeoFactoryProtected::CreateCldSetOfPointsD");
  EXPECT_EQ(factory_->CreateCldSetOfPointsD(), nullptr);
  // This point is armed without a guard, so it must be disarmed by hand or it would stay armed for
  // later tests.
  VOQFaultPoints::DisarmAll();
}
