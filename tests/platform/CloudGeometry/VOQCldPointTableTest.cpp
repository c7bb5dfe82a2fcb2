// A point table answers alike in its compact form (bare coordinates, identifiers in sequence)
// and as records: every query, before and after each edit; and a table that shares another's
// coordinates keeps its own answers whichever of the two is edited.
#include "VOQCldPointTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// The base: 3 points, identifiers from `firstId` (0: all 0), one of them not finite.
VOQCldPointTable Compact(int firstId) {
  const double xyz[] = {1.5, -2, 3, 0.1, 7e6, -0.0, NAN, 4, 5};
  VOQCldPointTable t;
  t.AddRange(3, xyz, firstId);
  return t;
}

TEST(VOQCldPointTable, TheCompactFormAnswersAsRecordsBeforeAndAfterEachEdit) {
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
  for (const int firstId : {101, 0}) {
    for (const EditCase& c : edits) {
      SCOPED_TRACE(std::string(c.why) + ", first identifier " + std::to_string(firstId));
      VOQCldPointTable compact = Compact(firstId), records = Compact(firstId);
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
