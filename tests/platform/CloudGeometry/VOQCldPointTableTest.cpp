// A point table answers alike in its compact forms (bare coordinates, identifiers in
// sequence; points of a lattice, all or a selection, read as they are or as floats) and as
// records: every query, before and after each edit; and a table that shares another's
// coordinates keeps its own answers whichever of the two is edited.
#include "VOQCldPointTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VOQThreadPool.h"

namespace {

bool SameBits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

bool SamePosition(const VOQMathPoint& a, const VOQMathPoint& b) {
  return SameBits(a.GetX(), b.GetX()) && SameBits(a.GetY(), b.GetY()) && SameBits(a.GetZ(), b.GetZ());
}

// Every query of `actual` against `expected`.
void ExpectSameAnswers(const VOQCldPointTable& actual, const VOQCldPointTable& expected) {
  ASSERT_EQ(actual.Size(), expected.Size());
  EXPECT_EQ(actual.ActiveCount(), expected.ActiveCount());
  int highest = 0;
  for (int i = 1; i <= expected.Size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const VOQCldPointTable::Point a = actual.At(i), e = expected.At(i);
    EXPECT_TRUE(SamePosition(a.position, e.position));
    EXPECT_TRUE(SamePosition(actual.PositionAt(i), e.position));
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(actual.IdAt(i), e.id);
    EXPECT_EQ(a.active, e.active);
    EXPECT_EQ(actual.ActiveAt(i), e.active);
    EXPECT_EQ(a.hasColor, e.hasColor);
    EXPECT_EQ(a.rgba, e.rgba);
    EXPECT_EQ(a.symbol, e.symbol);
    if (e.id != 0) {
      EXPECT_EQ(actual.FindById(e.id), expected.FindById(e.id));
    }
    highest = std::max(highest, e.id);
  }
  for (int id : {0, -1, highest + 1}) EXPECT_EQ(actual.FindById(id), expected.FindById(id)) << id;
  VOQThreadPool pool(4);
  EXPECT_EQ(actual.ComputeBox(), expected.ComputeBox());
  EXPECT_EQ(actual.ComputeBox(&pool), expected.ComputeBox());
}

struct EditCase {
  const char* why;
  std::function<void(VOQCldPointTable&)> edit;
};

// The points of a lattice of 2 x 3 nodes half a metre apart, in millimetres (no float is
// exact beyond 2^24 mm), heights 1.5, NaN, 3, -0, 7e6 and 0.1 m: the lattice's own table.
VOQCldPointTable LatticePoints() {
  const double geo[6] = {500000.25, 0.5, 0.0, 5000000.75, 0.0, -0.5};
  auto lattice = std::make_shared<VOQCldLattice>(geo, 1, 2, 3);
  lattice->SetSamples(std::vector<double>{1.5, NAN, 3, -0.0, 7e6, 0.1}, {});
  lattice->Scale(1000.0);
  lattice->SetFirstId(40);
  VOQCldPointTable t;
  t.SetLattice(lattice);
  return t;
}

// A table made of `other`'s points `numbers` (all when empty).
VOQCldPointTable Shared(const VOQCldPointTable& other, int firstId, bool asFloat,
                        VOQCldPointTable::Numbers numbers = {}) {
  VOQCldPointTable t;
  t.SharePoints(other, firstId, asFloat, std::move(numbers));
  return t;
}

// The bases: 3 points in each form that holds no records, identifiers from `firstId` (0: all
// 0), one of them not finite.
struct Form {
  const char* name;
  std::function<VOQCldPointTable(int firstId)> make;
};
const Form kForms[] = {
    {"coordinates",
     [](int firstId) {
       const double xyz[] = {1.5, -2, 3, 0.1, 7e6, -0.0, NAN, 4, 5};
       VOQCldPointTable t;
       t.AddRange(3, xyz, firstId);
       return t;
     }},
    {"every point of a lattice", [](int firstId) { return Shared(LatticePoints(), firstId, false); }},
    {"points 2, 4 and 5 of a lattice", [](int firstId) { return Shared(LatticePoints(), firstId, false, {2, 4, 5}); }},
    {"points 6, 1 and 2 of a lattice, as floats",
     [](int firstId) { return Shared(LatticePoints(), firstId, true, {6, 1, 2}); }},
    {"points 3, 1 and 2 of points 5, 2 and 4 of a lattice",
     [](int firstId) { return Shared(Shared(LatticePoints(), 7, false, {5, 2, 4}), firstId, false, {3, 1, 2}); }},
};

TEST(VOQCldPointTable, TheCompactFormsAnswerAsRecordsBeforeAndAfterEachEdit) {
  const double two[] = {9, 8, 7, -6, -5, -4};
  const EditCase edits[] = {
      {"nothing", [](VOQCldPointTable&) {}},
      {"a point added with the next identifier",
       [](VOQCldPointTable& t) { t.Add({7, 8, 9}, t.IdAt(1) == 0 ? 0 : t.IdAt(1) + 3); }},
      {"a point added with an identifier out of sequence", [](VOQCldPointTable& t) { t.Add({7, 8, 9}, 500); }},
      {"points added in bulk with the next identifiers",
       [&two](VOQCldPointTable& t) { t.AddRange(2, two, t.IdAt(1) == 0 ? 0 : t.IdAt(1) + 3); }},
      {"points added in bulk with other identifiers", [&two](VOQCldPointTable& t) { t.AddRange(2, two, 900); }},
      {"room made first", [](VOQCldPointTable& t) { t.Reserve(100); }},
      {"a point moved", [](VOQCldPointTable& t) { t.At(2).position = VOQMathPoint(-1, -1, -1); }},
      {"a point made inactive", [](VOQCldPointTable& t) { t.SetActive(2, false); }},
      {"an active point made active", [](VOQCldPointTable& t) { t.SetActive(1, true); }},
      {"a colour and a symbol", [](VOQCldPointTable& t) {
         t.At(3).hasColor = true;
         t.At(3).rgba = {1, 2, 3, 4};
         t.At(1).symbol = 6;
       }},
      {"a point inserted", [](VOQCldPointTable& t) { t.Insert(2, {0, 0, 0}, 77); }},
      {"an inactive point compacted away", [](VOQCldPointTable& t) {
         t.SetActive(1, false);
         t.Compact();
       }},
      {"cleared", [](VOQCldPointTable& t) { t.Clear(); }},
  };
  for (const Form& form : kForms)
  for (const int firstId : {101, 0}) {
    for (const EditCase& c : edits) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.why + ", first identifier " + std::to_string(firstId));
      VOQCldPointTable compact = form.make(firstId), records = form.make(firstId);
      records.At(1);  // a writable record: the table becomes records
      ASSERT_FALSE(compact.Records());
      ASSERT_TRUE(records.Records());
      c.edit(compact);
      c.edit(records);
      ExpectSameAnswers(compact, records);
      // Compaction renumbers alike (nothing to drop in the compact form).
      std::vector<int> compactMap, recordsMap;
      compact.Compact(&compactMap);
      records.Compact(&recordsMap);
      EXPECT_EQ(compactMap, recordsMap);
      ExpectSameAnswers(compact, records);
    }
  }
}

// x, y, z rounded to float, through memory as the table rounds them.
VOQMathPoint AsFloats(const VOQMathPoint& p) {
  volatile float f[3] = {static_cast<float>(p.GetX()), static_cast<float>(p.GetY()), static_cast<float>(p.GetZ())};
  return VOQMathPoint(f[0], f[1], f[2]);
}

// A table of a lattice's points reads the points of the lattice it names (rounded to float
// when asked, by it or by the table it was made from) under identifiers of its own, after the
// table it was made from is gone.
TEST(VOQCldPointTable, PointsOfALatticeAreTheLatticesUnderIdentifiersOfTheirOwn) {
  const VOQCldPointTable lattice = LatticePoints();
  ASSERT_EQ(lattice.Size(), 6);
  EXPECT_EQ(lattice.IdAt(1), 40) << "the lattice's own table has the lattice's identifiers";
  EXPECT_EQ(lattice.FindById(45), 6);
  struct Case {
    const char* why;
    std::function<VOQCldPointTable()> make;
    std::vector<int> numbers;  // of the lattice's points
    bool asFloat;
    int firstId;
  };
  const Case cases[] = {
      {"every point", [] { return Shared(LatticePoints(), 9, false); }, {1, 2, 3, 4, 5, 6}, false, 9},
      {"points in any order, one twice", [] { return Shared(LatticePoints(), 9, false, {6, 1, 6}); }, {6, 1, 6}, false, 9},
      {"as floats, without identifiers", [] { return Shared(LatticePoints(), 0, true, {3, 5}); }, {3, 5}, true, 0},
      {"points of a selection",
       [] { return Shared(Shared(LatticePoints(), 7, false, {5, 2, 4}), 9, false, {3, 1}); }, {4, 5}, false, 9},
      {"every point of a selection read as floats",
       [] { return Shared(Shared(LatticePoints(), 7, true, {5, 2}), 9, false); }, {5, 2}, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQCldPointTable actual = c.make();
    EXPECT_FALSE(actual.Records());
    VOQCldPointTable expected;
    for (std::size_t k = 0; k < c.numbers.size(); ++k) {
      const VOQMathPoint p = lattice.PositionAt(c.numbers[k]);
      expected.Add(c.asFloat ? AsFloats(p) : p, c.firstId == 0 ? 0 : c.firstId + static_cast<int>(k));
    }
    ExpectSameAnswers(actual, expected);
  }
  EXPECT_NE(Shared(lattice, 0, true, {1}).PositionAt(1).GetX(), lattice.PositionAt(1).GetX()) << "no float";
}

TEST(VOQCldPointTable, SharedCoordinatesAreReadAsTheirOwnerGaveThemUntilEitherChanges) {
  const double xyz[] = {0.1, 2, 3, 4, 5, 1e8 + 1};
  VOQCldPointTable owner;
  owner.AddRange(2, xyz, 10);
  // The reference: the owner's points rounded to float (1e8 + 1 is 1e8 as a float),
  // identifiers 50 and 51.
  VOQCldPointTable rounded;
  rounded.Add({0.1f, 2, 3}, 50);
  rounded.Add({4, 5, 1e8}, 51);
  VOQCldPointTable shared;
  shared.SharePoints(owner, 50, true);
  EXPECT_FALSE(shared.Records());
  ExpectSameAnswers(shared, rounded);
  EXPECT_NE(shared.PositionAt(1).GetX(), owner.PositionAt(1).GetX()) << "0.1 is no float";

  const VOQCldPointTable ownerBefore = owner;
  owner.Add({7, 7, 7}, 12);          // appended to the owner's own copy
  owner.At(1).position.SetX(-9.0);  // the owner becomes records
  ExpectSameAnswers(shared, rounded);

  VOQCldPointTable again;
  again.SharePoints(ownerBefore, 50, true);
  again.Add({0.5f, 0.25f, 8}, 52);  // exact as a float: still compact
  EXPECT_FALSE(again.Records());
  rounded.Add({0.5, 0.25, 8}, 52);
  ExpectSameAnswers(again, rounded);
  again.Add({0.1, 0, 0}, 53);  // not a float: records, the value kept as given
  EXPECT_TRUE(again.Records());
  EXPECT_EQ(again.PositionAt(4).GetX(), 0.1);
  EXPECT_EQ(ownerBefore.PositionAt(1).GetX(), 0.1) << "the table shared from is unchanged";
  EXPECT_EQ(ownerBefore.Size(), 2);
}

}  // namespace
