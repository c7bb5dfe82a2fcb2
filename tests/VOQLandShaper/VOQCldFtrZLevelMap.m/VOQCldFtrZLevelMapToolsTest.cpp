// The Z-level map's cloud tools on results set by hand: the body to disassemble (the two
// sets of curves without their label gaps) and the body to extract (the curves the in-place
// context shows, named and coloured), and the platform's tools placing them in new features.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VOQCldGenServices.h"
#include "VOQICldTools.h"
#include "VOQSelectedPoints.h"
#include "VOQZEKOutput.h"
#include "VOQZLevelMapResultFixture.h"

namespace {

// The tests drive the map feature through its tools interface and read back what the tools wrote
// to the trace. SetUp and TearDown must stay paired: the trace output points at trace_, a member
// that dies with the test object, so the earlier stream has to be put back first.
class VOQCldFtrZLevelMapToolsTest : public VOQZLevelMapResultFixture {
 protected:
  // Majors at 1250: a square with one label gap (points 2 and 3), coloured (1, 2, 3), and a
  // line named "ridge"; a minor line at 12.5.
  void SetUp() override {
    VOQZLevelMapResultFixture::SetUp();
    SetSingle(false);
    tools_ = feature_;
    ASSERT_TRUE(tools_);
    previous_ = VOQZEKOutput::SetOut(&trace_);
  }
  void TearDown() override {
    VOQZEKOutput::SetOut(previous_);
    // Dropped before the base class tears down, so that this handle no longer holds the feature
    // while the fixture cleans up.
    tools_ = nullptr;
    VOQZLevelMapResultFixture::TearDown();
  }
  // Despite its name it also makes the doubled layout, which SetResult lays out when doubled is
  // true. The name "ridge" sits on a scan of the result, so it has to be given again each time the
  // result is replaced.
  void SetSingle(bool doubled) {
    SetResult({{1250.0, Square(1250.0), {2, 3}, {1, 2, 3}}, {1250.0, Line(5, 1250.0)}},
              {{12.5, Line(8, 12.5)}}, doubled);
    // The line of the second half (or the only one) is named by its maker.
    VOQListPtrVOQCldCell scans;
    body_->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    // One layout holds three scans: square, line, minor line, so the line is scan 2. Doubled, the
    // second half starts at scan 4 and its line is scan 5.
    VOQCldCellAttributes::GetCellAttributes(scans[doubled ? 5 : 2], 1)->SetCellName("ridge");
  }

  // A copied curve: its name, colour, point count and the z of its first point.
  struct Copy {
    std::string name;
    std::vector<int> rgb;
    int points;
    double z;
    friend bool operator==(const Copy&, const Copy&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Copy& c) {
      return out << c.name << " (" << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2] << ") " << c.points
                 << " points at " << c.z;
    }
  };
  // Reads a body back as comparable values in cell order. A null body gives an empty list, so a
  // refused extraction compares equal to a case that expects no copies.
  static std::vector<Copy> Copies(VOQCldBody* body) {
    std::vector<Copy> copies;
    if (!body) return copies;
    VOQListPtrVOQCldCell scans;
    body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    for (int i = 1; i <= scans.Size(); ++i) {
      auto* scan = static_cast<VOQCldScan*>(scans[i]);
      // The colour starts at -1, which no stored component can be, so a scan without attributes or
      // without a colour cannot pass for a black one.
      Copy c{"", {-1, -1, -1}, scan->GetNbPoints(0), 0.0};
      if (VOQCldCellAttributes* a = VOQCldCellAttributes::GetCellAttributes(scan, 0)) {
        VOQUnicodeString name;
        a->GetCellName(name);
        c.name = name.str();
        unsigned char r = 0, g = 0, b = 0;
        if (a->GetCellColor(r, g, b)) c.rgb = {r, g, b};
      }
      VOQMathPoint p;
      scan->GetPoint(1, p);
      c.z = p.GetZ();
      copies.push_back(c);
    }
    return copies;
  }
  // Counts the label gap points left in a body. They are known by their point colour alone, 99 in
  // all four components, so an ordinary point of that colour would count as well.
  static int GapPoints(VOQCldBody* body) {
    VOQListPtrVOQCldCell scans;
    body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    int gaps = 0;
    for (int i = 1; i <= scans.Size(); ++i) {
      auto* scan = static_cast<VOQCldScan*>(scans[i]);
      for (int j = 1; j <= scan->GetNbPoints(0); ++j) {
        unsigned char r = 0, g = 0, b = 0, a = 0;
        gaps += scan->GetPointColor(j, r, g, b, a) == S_OK && r == 99 && g == 99 && b == 99 && a == 99;
      }
    }
    return gaps;
  }

  VOQICldTools_var tools_;
  std::ostringstream trace_;
  std::ostream* previous_ = nullptr;
};

TEST_F(VOQCldFtrZLevelMapToolsTest, DisassemblyCopiesTheTwoSetsWithoutTheirGaps) {
  VOQCldBody* copy = tools_->GetCldBodyToDisassemble();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(trace_.str(), "VOQCldFtrZLevelMapToolsImpl::GetCldBodyToDisassemble\n");
  EXPECT_NE(copy, body_);
  VOQListPtrVOQCldCell sets;
  copy->GetAllCells(sets, VOQCldSetOfScans::TypeCode, 1);
  ASSERT_EQ(sets.Size(), 2);
  EXPECT_EQ(static_cast<VOQCldSetOfScans*>(sets[1])->GetNbScans(), 2) << "the majors";
  EXPECT_EQ(static_cast<VOQCldSetOfScans*>(sets[2])->GetNbScans(), 1) << "the minor, and nothing of the majors";
  EXPECT_EQ(GapPoints(copy), 0);
  // The square has 6 points and loses its 2 gap points; the line and the minor line keep their 3
  // each, which makes 10.
  EXPECT_EQ(copy->GetNbPoints(), 6 - 2 + 3 + 3);
  // No point comes twice: every position of the source but the gaps, once.
  std::multiset<std::vector<double>> positions;
  VOQListPtrVOQCldCell scans;
  copy->GetAllCells(scans, VOQCldScan::TypeCode, 0);
  for (int i = 1; i <= scans.Size(); ++i)
    for (int j = 1; j <= static_cast<VOQCldScan*>(scans[i])->GetNbPoints(0); ++j) {
      VOQMathPoint p;
      static_cast<VOQCldScan*>(scans[i])->GetPoint(j, p);
      positions.insert({p.GetX(), p.GetY(), p.GetZ()});
    }
  EXPECT_EQ(positions.size(), 10u);
  // The square starts and ends at (0, 0), so this position is there twice. A multiset is used
  // because a set would hide a point copied twice by mistake.
  EXPECT_EQ(positions.count({0, 0, 1250}), 2u) << "the square's closing point, as in the source";
  EXPECT_EQ(positions.count({10, 0, 1250}), 0u) << "a gap point";
  EXPECT_EQ(VOQSelectedPoints(*body_), 0) << "the source's selection values are left at 0";
}

// The body must hold one set of majors and one of minors. The test goes below two with a result
// without minors, above two with an empty set added to a good result, and then has no result at
// all.
TEST_F(VOQCldFtrZLevelMapToolsTest, DisassemblyWantsExactlyTwoSets) {
  SetResult({{1250.0, Square(1250.0)}}, {});
  EXPECT_EQ(tools_->GetCldBodyToDisassemble(), nullptr) << "one set";
  SetSingle(false);
  body_->AddCell(factory_->CreateCldSetOfScans(body_));
  EXPECT_EQ(tools_->GetCldBodyToDisassemble(), nullptr) << "three sets";
  feature_->SetResult(nullptr);
  EXPECT_EQ(tools_->GetCldBodyToDisassemble(), nullptr) << "no result";
}

TEST_F(VOQCldFtrZLevelMapToolsTest, ExtractionCopiesWhatTheInPlaceContextShows) {
  // The expected square has 4 points, its 6 less the 2 gap points. Its name comes from its level,
  // whereas the ridge keeps the name given by its maker.
  const Copy square{"1250", {1, 2, 3}, 4, 1250}, ridge{"ridge", {200, 0, 0}, 3, 1250};
  const Copy minor{"12.5", {0, 0, 200}, 3, 12.5};
  struct Case {
    bool doubled;
    int mode;
    double filter;
    std::vector<Copy> copies;
    const char* why;
  };
  // As the cases show, bit 4 turns the in-place context on, 16 and 64 add its majors and minors,
  // and 16384 its level filter; 2, 8 and 32 belong to the flat context and play no part. So 4 + 16
  // + 64 + 16384 with filter 12.5 drops both curves at 1250 and keeps the minor.
  const Case cases[] = {
      {false, 4 + 16 + 64, 0, {square, ridge, minor}, "everything in place; names in %g, gap points left out"},
      {false, 16 + 64 + 2 + 8 + 32, 0, {}, "the in-place context off: nothing"},
      {false, 4 + 16, 0, {square, ridge}, "majors"},
      {false, 4 + 64, 0, {minor}, "the minor, whatever bit 16 says"},
      {false, 4 + 16 + 64 + 16384, 12.5, {minor}, "one level"},
      {false, 4 + 16 + 64 + 16384, 12.5005, {minor}, "within TolG0"},
      {false, 4 + 16 + 64 + 16384, 13, {}, "no level"},
      {true, 4 + 16 + 64, 0, {square, ridge, minor}, "doubled: the second half only"},
      {true, 4 + 64, 0, {minor}, "doubled minors"},
      {true, 2 + 8 + 32, 0, {}, "doubled, flat context only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The result is rebuilt before the geometries are counted, so that the count below changes
    // through the extraction alone.
    SetSingle(c.doubled);
    map_->SetDisplayMode(c.mode);
    map_->SetLevelFilter(c.filter);
    const int geometries = factory_->GetNbGeometries();
    // Emptied for each case, since the trace is compared whole and would otherwise still hold the
    // lines of earlier calls.
    trace_.str("");
    VOQCldBody* copy = tools_->GetCldBodyToExtract();
    EXPECT_EQ(trace_.str(), "VOQCldFtrZLevelMapToolsImpl::GetCldBodyToExtract\n");
    EXPECT_EQ(Copies(copy), c.copies);
    // A successful extraction adds one body. When no curve is shown the count must not move, so a
    // body begun and then given up has to be removed again.
    EXPECT_EQ(factory_->GetNbGeometries(), geometries + (c.copies.empty() ? 0 : 1)) << "nothing left behind";
    if (!copy) continue;
    EXPECT_EQ(GapPoints(copy), 0);
    VOQListPtrVOQCldCell scans;
    copy->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    VOQMathPlane plane;
    // The first copied scan is the square in the cases that show majors, and a straight line in
    // the others; three points on a line fix no plane, so GetPlane must not succeed there.
    EXPECT_EQ(static_cast<VOQCldScan*>(scans[1])->GetPlane(plane) == S_OK, c.copies[0].name == "1250")
        << "the square's plane, none for a straight line";
  }
}

TEST_F(VOQCldFtrZLevelMapToolsTest, ExtractionRefusesLevelListsThatDisagree) {
  map_->SetDisplayMode(4 + 16 + 64);
  // SetUp's result has three curves and so three level types; a single level no longer matches
  // them.
  map_->SetLevel({1250.0});
  EXPECT_EQ(tools_->GetCldBodyToExtract(), nullptr);
  // The levels are put right again first, so that the second refusal comes from the minor count
  // alone: two majors and no minor against three types.
  map_->SetLevel({1250.0, 1250.0, 12.5});
  map_->SetMinorScansCount(0);
  EXPECT_EQ(tools_->GetCldBodyToExtract(), nullptr) << "three level types, two counted curves";
}

TEST_F(VOQCldFtrZLevelMapToolsTest, ThePlatformsToolsPlaceTheBodiesInNewFeatures) {
  map_->SetDisplayMode(4 + 16 + 64);
  VOQISpecObject_var extracted;
  ASSERT_EQ(tools_->Extract(extracted), S_OK);
  EXPECT_EQ(Copies(VOQCldGenServices::GetCldBody(extracted)).size(), 3u);

  VOQListValVOQISpecObject_var parts;
  ASSERT_EQ(tools_->Disassemble(parts), S_OK);
  ASSERT_EQ(parts.Size(), 2);
  // The parts come in the order of the sets, majors first: 6 - 2 points of the square and 3 of the
  // ridge.
  EXPECT_EQ(VOQCldGenServices::GetCldBody(parts[1])->GetNbPoints(), 7) << "the majors without their gaps";
  EXPECT_EQ(VOQCldGenServices::GetCldBody(parts[2])->GetNbPoints(), 3);

  map_->SetDisplayMode(2 + 8);
  // The same handle still holds the feature of the first extraction, so the check after this one
  // shows that a failed call empties its output.
  EXPECT_EQ(tools_->Extract(extracted), E_FAIL) << "nothing shown in place";
  EXPECT_FALSE(extracted);
}

}  // namespace
