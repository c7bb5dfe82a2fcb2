// The Z-level map's 3D display on results set by hand: which curves, labels and spot points
// each display context shows, where, in which colour, and when nothing is shown at all.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "VOQ3DCustomRep.h"
#include "VOQI3DGeoVisu.h"
#include "VOQSceneGraph.h"
#include "VOQSceneWriter.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQZLevelMapResultFixture.h"

namespace {

// Each test sets the display mode on the map, builds the representation through the visualisation
// interface and compares the flattened scene items. The modes are sums of bits, as the cases show:
// 2 and 4 turn the flat and the in-place context on, 8 and 16 show their majors, 32 and 64 their
// minors, 128 and 256 the major labels, 512 the minor labels laid flat, 2048 and 4096 the spots,
// 8192 and 16384 the level filters.
class VOQCldFtrZLevelMapVisuTest : public VOQZLevelMapResultFixture {
 protected:
  // A major square at 100 with one label gap (points 2 and 3) and a minor line at 150; one
  // label on each.
  void SetUp() override {
    VOQZLevelMapResultFixture::SetUp();
    SetResult({{100.0, Square(100.0), {2, 3}, {10, 20, 30}}}, {{150.0, Line(5, 150.0), {}, {40, 50, 60}}});
    SetLabels({{1, 15, 0, 0.0}, {2, 20, 5, 30.0}});
  }

  // Returns a null handle when there is nothing to show. EXPECT is used because a GoogleTest
  // ASSERT cannot return from a function with a value, so the call itself needs its own check for
  // a missing interface.
  VOQRep_var Build() {
    VOQI3DGeoVisu_var visu = feature_;
    EXPECT_TRUE(visu);
    VOQRep_var rep;
    if (visu) rep.Attach(visu->BuildRep());
    return rep;
  }
  // Keeps the order of the flattened scene, which the tests rely on to tell the contexts apart.
  // The items are copies, so the representation may go once this returns; a null one gives an
  // empty list.
  static std::vector<VOQSceneItem> Items(const VOQRep_var& rep, VOQSceneItem::Kind kind) {
    std::vector<VOQSceneItem> items;
    if (!rep) return items;
    for (const VOQSceneItem& item : VOQSceneGraph::Flatten(*rep))
      if (item.kind == kind) items.push_back(item);
    return items;
  }
  // A line as (z of its first point, line type, point count).
  struct Piece {
    double z;
    int type, points;
    friend bool operator==(const Piece&, const Piece&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Piece& p) {
      return out << "(z " << p.z << ", type " << p.type << ", " << p.points << " points)";
    }
  };
  // Reduces each drawn line to three numbers. The first point's z is enough to tell the flat copy,
  // at kZ0, from the curve at its own level. A line item must have at least one point.
  static std::vector<Piece> Lines(const VOQRep_var& rep) {
    std::vector<Piece> lines;
    for (const VOQSceneItem& item : Items(rep, VOQSceneItem::Kind::Line))
      lines.push_back({item.points.front().GetZ(), item.lineType, static_cast<int>(item.points.size())});
    return lines;
  }
  static std::vector<std::string> Texts(const VOQRep_var& rep) {
    std::vector<std::string> texts;
    for (const VOQSceneItem& item : Items(rep, VOQSceneItem::Kind::Text)) texts.push_back(item.text.str());
    return texts;
  }
  static std::vector<int> Rgb(const VOQGraphicAttributeSet& s) { return {s.GetRed(), s.GetGreen(), s.GetBlue()}; }
};

TEST_F(VOQCldFtrZLevelMapVisuTest, EachContextDrawsTheCurvesOfItsOwnBits) {
  struct Case {
    int mode;
    std::vector<Piece> lines;
    const char* why;
  };
  // Type 2 is a closed curve and type 1 an open one. The square has six points, the last equal to
  // the first; a gap at points 2 and 3 leaves points 1 to 2 and 3 to 6, hence open pieces of 2 and
  // 4 points.
  const Case cases[] = {
      {2 + 8, {{kZ0, 2, 6}}, "majors flat, closed and whole without their label flag"},
      {4 + 16, {{100, 2, 6}}, "majors in place only"},
      {2 + 8 + 128, {{kZ0, 1, 2}, {kZ0, 1, 4}}, "two pieces around the label's gap"},
      {4 + 16 + 256, {{100, 1, 2}, {100, 1, 4}}, "the same in place"},
      {2 + 8 + 256, {{kZ0, 2, 6}}, "the second context's label bit leaves the flat curve whole"},
      {2 + 32, {{kZ0, 1, 3}}, "minors flat"},
      {4 + 64, {{150, 1, 3}}, "minors in place"},
      {2 + 4 + 8 + 16 + 128, {{100, 2, 6}, {kZ0, 1, 2}, {kZ0, 1, 4}}, "in place first, then flat"},
      {2 + 16, {}, "curve bits of a context that is off"},
      {4 + 8, {}, "the same the other way round"},
      {2, {}, "a context on with nothing to draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    map_->SetDisplayMode(c.mode);
    VOQRep_var rep = Build();
    ASSERT_TRUE(rep);
    EXPECT_EQ(Lines(rep), c.lines);
  }
  // With no context on the build returns null, unlike mode 2 above, which gives a representation
  // without lines.
  map_->SetDisplayMode(0);
  EXPECT_FALSE(Build()) << "neither context on: no representation";
}

TEST_F(VOQCldFtrZLevelMapVisuTest, TheLevelFilterKeepsOneLevelsCurvesAndLabels) {
  struct Case {
    int mode;
    double filter;
    std::vector<Piece> lines;
    std::vector<std::string> texts;
    const char* why;
  };
  // Label texts are levels less kZ0, which is 50: the square at 100 reads 50.0 and the line at 150
  // reads 100.0. The filters 150.0005 and 150.002 lie 0.0005 and 0.002 from the line's level, on
  // either side of the tolerance.
  const Case cases[] = {
      {2 + 8 + 32 + 128 + 512 + 8192, 150.0, {{kZ0, 1, 3}}, {"100.0"}, "the minor level alone, flat"},
      {2 + 8 + 32 + 128 + 512 + 8192, 150.0005, {{kZ0, 1, 3}}, {"100.0"}, "within TolG0"},
      {2 + 8 + 32 + 128 + 512 + 8192, 150.002, {}, {}, "beyond TolG0: nothing"},
      {2 + 8 + 32 + 128 + 512, 150.002, {{kZ0, 1, 2}, {kZ0, 1, 4}, {kZ0, 1, 3}}, {"50.0", "100.0"},
       "without its bit the filter plays no part"},
      {2 + 4 + 8 + 16 + 128 + 256 + 8192, 150.0, {{100, 1, 2}, {100, 1, 4}}, {},
       "a label the first context filters out shows in neither"},
      {4 + 16 + 64 + 256 + 1024 + 16384, 100.0, {{100, 1, 2}, {100, 1, 4}}, {"50.0"}, "the second context's filter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    map_->SetDisplayMode(c.mode);
    // The filter is set in every case, but it counts only for a context whose own filter bit is in
    // the mode.
    map_->SetLevelFilter(c.filter);
    VOQRep_var rep = Build();
    ASSERT_TRUE(rep);
    EXPECT_EQ(Lines(rep), c.lines);
    EXPECT_EQ(Texts(rep), c.texts);
  }
}

TEST_F(VOQCldFtrZLevelMapVisuTest, LabelsReadTheirLevelFromTheOriginPlusTheGeolocationHeight) {
  struct Case {
    double z0;
    bool geolocated, linked;
    const char* text;
    const char* why;
  };
  // In this order: the document is geolocated once, and the links follow it from then on.
  const Case cases[] = {
      {kZ0, false, false, "50.0", "level - z0"},
      {kZ0, true, false, "50.0", "links that disagree with the document: G counts 0"},
      {kZ0, true, true, "1050.0", "level - z0 + G"},
      {0.0, true, true, "1100.0", "origin at 0: the raw level plus G"},
  };
  bool geolocated = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The origin moves the flat plane and the zero of the texts together, so it is set again for
    // each case before the build.
    ASSERT_TRUE(SUCCEEDED(map_->SetOrigin(PointFeature(VOQMathPoint(0, 0, c.z0)))));
    map_->SetAnnotTextSize(2.0);
    // The local flag keeps the document from being geolocated a second time, as the last three
    // cases share one geolocation.
    if (c.geolocated && !geolocated) Geolocate({500000.0, 4500000.0, 1000.0});
    geolocated = c.geolocated;
    // Geolocating the document does not by itself bring the map's links into line with it. The
    // second case skips this call on purpose and must still read 50.0.
    if (c.linked) {
      ASSERT_EQ(map_->UpdateGeolocation(), S_OK);
    }
    // No curve bit is set, so labels do not need their curve to be drawn. The minor label stays
    // away because its own bits are missing.
    map_->SetDisplayMode(2 + 4 + 128 + 256);
    VOQRep_var rep = Build();
    const std::vector<VOQSceneItem> texts = Items(rep, VOQSceneItem::Kind::Text);
    ASSERT_EQ(texts.size(), 2u) << "one label, both contexts";
    for (const VOQSceneItem& t : texts) {
      // For the square's level of 100 with an origin at 50 and a geolocation height of 1000, the
      // text reads 100 - 50 + 1000 = 1050.0. With the origin at 0 it reads 1100.0.
      EXPECT_EQ(t.text.str(), c.text);
      EXPECT_DOUBLE_EQ(t.height, 2.0);
      EXPECT_EQ(t.anchor, 1);
      EXPECT_EQ(t.font, "Serif");
      EXPECT_EQ(Rgb(t.drawn), (std::vector<int>{200, 0, 0}));
    }
    // Labels come flat first and then in place, the other way round from the curves of a single
    // layout. The height in the geolocation changes the text but not the position.
    EXPECT_EQ(texts[0].points[0], VOQMathPoint(15, 0, c.z0)) << "flat";
    EXPECT_EQ(texts[1].points[0], VOQMathPoint(15, 0, 100)) << "at its level";
  }
}

TEST_F(VOQCldFtrZLevelMapVisuTest, ColourByAltitudeGivesEachLabelItsCurvesColour) {
  map_->SetAnnotColorMapMode(1);
  // Bit 32 is left out while bit 512 is set: the minor label is shown without its curve, which is
  // the case where it has no curve colour to take.
  map_->SetDisplayMode(2 + 8 + 128 + 512);
  VOQRep_var rep = Build();
  const std::vector<VOQSceneItem> lines = Items(rep, VOQSceneItem::Kind::Line);
  // These are the two pieces of the square round its gap; both carry the colour stored on the
  // scan.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Rgb(lines[0].attributes), (std::vector<int>{10, 20, 30})) << "the curve's own colour";
  EXPECT_EQ(lines[0].attributes.GetThickness(), 3);
  const std::vector<VOQSceneItem> texts = Items(rep, VOQSceneItem::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Rgb(texts[0].drawn), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Rgb(texts[1].drawn), (std::vector<int>{0, 0, 0})) << "no minor curve drawn: black";
  EXPECT_EQ(texts[1].text.str(), "100.0");

  map_->SetAnnotColorMapMode(0);
  rep = Build();
  // With colour by altitude off, a label takes the colour of its kind, so it no longer matters
  // that its curve is not drawn.
  EXPECT_EQ(Rgb(Items(rep, VOQSceneItem::Kind::Text)[1].drawn), (std::vector<int>{0, 0, 200})) << "the minor colour";
}

TEST_F(VOQCldFtrZLevelMapVisuTest, AttributeSetsCarryColourThicknessAndTheBaseWord) {
  struct Case {
    int thickness;
    int stored;
  };
  // Values 0 and 55 are stored as given, while 56, just beyond the range, and a negative one both
  // become 1.
  for (const Case& c : {Case{0, 0}, Case{55, 55}, Case{56, 1}, Case{-2, 1}}) {
    SCOPED_TRACE(c.thickness);
    map_->SetMinorScansThickness(c.thickness);
    map_->SetMinorPlaneColor(300, 128, 7);
    map_->SetDisplayMode(4 + 64);
    const std::vector<VOQSceneItem> lines = Items(Build(), VOQSceneItem::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].attributes.GetThickness(), c.stored);
    // The mask clears the six bits from bit 12 on, which hold the thickness, because they differ
    // from case to case; what is left of the word must be the same in each.
    EXPECT_EQ(lines[0].attributes.GetWord1() & ~(0x3Fu << 12), 0xFF040400u);
    // The colour (300, 128, 7) is packed as bytes 00, 80, 07 and FF: 300 does not fit a byte and
    // becomes 0 rather than wrapping to 44 or stopping at 255.
    EXPECT_EQ(lines[0].attributes.GetWord2(), 0x008007FFu) << "a component of 256 or more counts 0";
  }
}

TEST_F(VOQCldFtrZLevelMapVisuTest, SpotTextsSitAtTheirOffsetFromTheMarker) {
  SetSpots({{40, 30, 12.5, 1}});
  struct Case {
    int anchor;
    double angle, dx, dy;
  };
  // The offset turns with the text. Anchor 0 moves it 5 down, and a quarter turn takes (0, -5) to
  // (5, 0); anchor 1 moves it 5 to the right, and the same turn takes (5, 0) to (0, 5). Anchor 2
  // leaves the text on its marker.
  const Case cases[] = {{0, 0, 0, -5}, {1, 0, 5, 0}, {0, 90, 5, 0}, {1, 90, 0, 5}, {2, 0, 0, 0}};
  map_->SetPeaksAnnotOffset(5.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " angle " << c.angle);
    map_->SetPeaksTextAnchor(c.anchor);
    map_->SetPeaksAnnotAngle(c.angle);
    map_->SetDisplayMode(2 + 4 + 2048 + 4096);
    VOQRep_var rep = Build();
    const std::vector<VOQSceneItem> markers = Items(rep, VOQSceneItem::Kind::Marker);
    const std::vector<VOQSceneItem> texts = Items(rep, VOQSceneItem::Kind::Text);
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    // A spot's height is stored relative to the origin, so in place it is drawn at 12.5 + 50 =
    // 62.5, while the text shows the stored 12.5 in both contexts.
    const double z[2] = {kZ0, 12.5 + kZ0};
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(markers[k].points[0], VOQMathPoint(40, 30, z[k]));
      EXPECT_EQ(markers[k].symbol, VOQSymbolStar);
      EXPECT_NEAR(texts[k].points[0].GetX(), 40 + c.dx, 1e-9);
      EXPECT_NEAR(texts[k].points[0].GetY(), 30 + c.dy, 1e-9);
      EXPECT_EQ(texts[k].points[0].GetZ(), z[k]);
      EXPECT_EQ(texts[k].text.str(), "12.50") << "relative to the origin";
      EXPECT_EQ(texts[k].anchor, c.anchor);
      EXPECT_EQ(texts[k].font, "Mono");
      EXPECT_DOUBLE_EQ(texts[k].height, 3.0);
      EXPECT_EQ(Rgb(texts[k].drawn), (std::vector<int>{0, 120, 0}));
    }
  }
  map_->SetDisplayMode(2 + 4 + 2048);
  EXPECT_EQ(Items(Build(), VOQSceneItem::Kind::Marker).size(), 1u) << "the first context's bit alone";
}

TEST_F(VOQCldFtrZLevelMapVisuTest, PeaksDetailPutsTheSpotTypeInTheTopByte) {
  // One spot of each type from 1 to 5, and a last one of type 0, which must be skipped: six spots
  // give five markers.
  SetSpots({{0, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 1, 3}, {3, 0, 1, 4}, {4, 0, 1, 5}, {5, 0, 1, 0}});
  map_->SetDisplayMode(2 + 2048);
  for (bool detail : {false, true}) {
    SCOPED_TRACE(detail);
    // The variable is set just for this build and removed before anything is checked, so that a
    // failing expectation cannot leave it to later tests in the same process.
    if (detail) setenv("ZLEVEL_PEAKS_DETAIL", "", 1);
    const std::vector<VOQSceneItem> markers = Items(Build(), VOQSceneItem::Kind::Marker);
    unsetenv("ZLEVEL_PEAKS_DETAIL");
    std::vector<int> codes;
    for (const VOQSceneItem& m : markers) codes.push_back(m.attributes.GetTypeCode());
    // Without the variable the five markers share one code; with it types 1 to 4 each get their
    // own and type 5 keeps 0xFF.
    EXPECT_EQ(codes, detail ? (std::vector<int>{0xF7, 0xF6, 0xF9, 0xF2, 0xFF}) : std::vector<int>(5, 0xFF))
        << "type 0 shows nothing";
  }
  SetSpots({{0, 0, 1, 0}});
  // The mode still shows flat spots, so it is the type that keeps both the marker and its text
  // away.
  VOQRep_var rep = Build();
  EXPECT_TRUE(Items(rep, VOQSceneItem::Kind::Marker).empty());
  EXPECT_TRUE(Items(rep, VOQSceneItem::Kind::Text).empty());
}

TEST_F(VOQCldFtrZLevelMapVisuTest, InconsistentResultsWithholdTheDisplayAndLeaveNothing) {
  // The counts are taken before the first build, so what any case leaves alive shows as a
  // difference from them.
  const int reps = VOQSceneGraph::GetNbLiveReps(), primitives = VOQSceneGraph::GetNbLivePrimitives();
  struct Case {
    std::function<void()> spoil;
    bool shown;
    const char* why;
  };
  // The empty scan appears twice: it withholds the whole display when its curve is shown, and does
  // no harm when the mode shows just the flat majors.
  const Case cases[] = {
      {[&] { map_->SetLevel({100.0}); }, false, "Level and LevelType of different counts"},
      {[&] { map_->SetMinorScansCount(0); }, false, "fewer level types than the smaller of scans and N"},
      {[&] { SetResult({{100.0, {}}}, {{150.0, Line(5, 150.0)}}); }, false, "a shown scan without points"},
      {[&] {
         SetResult({{100.0, Square(100.0)}}, {{150.0, {}}});
         map_->SetDisplayMode(2 + 8);
       },
       true, "a scan without points that no context shows"},
      {[&] { feature_->SetResult(nullptr); }, false, "no result body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from a sound result with both contexts full, then spoils one thing. The
    // mode is set before spoil runs because one case replaces it.
    SetResult({{100.0, Square(100.0), {2, 3}}}, {{150.0, Line(5, 150.0)}});
    map_->SetDisplayMode(2 + 4 + 8 + 16 + 32 + 64 + 128 + 256);
    c.spoil();
    // The handle from Build is a temporary and is gone at the end of this statement, so even in
    // the case that is shown the counts below must be back at their start.
    EXPECT_EQ(static_cast<bool>(Build()), c.shown);
    EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps) << "what was made is gone";
    EXPECT_EQ(VOQSceneGraph::GetNbLivePrimitives(), primitives);
  }
}

TEST_F(VOQCldFtrZLevelMapVisuTest, ADoubledLayoutShowsEachHalfInItsContext) {
  // With two curves the doubled body has four scans: the first two serve the flat context and the
  // last two the in-place one.
  SetResult({{100.0, Square(100.0), {2, 3}}}, {{150.0, Line(5, 150.0)}}, true);
  // A fifth scan, past the 2N-th, has no level: it is not drawn.
  VOQCldScan* extra = MakeScan({999.0, Line(9, 999.0)});
  body_->AddCell(extra);
  struct Case {
    int mode;
    std::vector<Piece> lines;
  };
  // The closed square stays one open line of 6 points although its gaps are marked and label bits
  // are set. Scans are taken in body order, so the flat half comes first here, whereas a single
  // layout draws in place first.
  const Case cases[] = {
      {2 + 8 + 32 + 128, {{kZ0, 1, 6}, {kZ0, 1, 3}}},
      {4 + 16 + 64 + 256, {{100, 1, 6}, {150, 1, 3}}},
      {2 + 8 + 4 + 64, {{kZ0, 1, 6}, {150, 1, 3}}},
      {2 + 4 + 8 + 16 + 32 + 64 + 8192, {{kZ0, 1, 3}, {100, 1, 6}, {150, 1, 3}}},
  };
  // Set once for the whole loop, as just the last case carries bit 8192. There it drops the flat
  // square and leaves the in-place half whole.
  map_->SetLevelFilter(150.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    map_->SetDisplayMode(c.mode);
    EXPECT_EQ(Lines(Build()), c.lines) << "one open polyline per scan, gaps ignored";
  }
  // Colour by altitude does not apply to the doubled layout: labels keep their kind's colour.
  map_->SetAnnotColorMapMode(1);
  map_->SetDisplayMode(2 + 8 + 128);
  const std::vector<VOQSceneItem> texts = Items(Build(), VOQSceneItem::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // The label belongs to the square, so it has the major label colour and not the colour of a
  // curve.
  EXPECT_EQ(Rgb(texts[0].drawn), (std::vector<int>{200, 0, 0}));
}

TEST_F(VOQCldFtrZLevelMapVisuTest, TheBoundingSphereHoldsTheFlatCopyWhereverTheOriginLies) {
  // The square's box: 20 x 20 at one height, half diagonal 10 sqrt 2.
  const double half = 10.0 * std::sqrt(2.0);
  struct Case {
    double z, z0;
    int mode;
    double radius;
    const char* why;
  };
  // The flat copy lies |z - z0| from the curves, and that distance is added to the half diagonal:
  // 100 and 50 give 50 more, -100 and -120 give 20 more. Without the flat context nothing is
  // added.
  const Case cases[] = {
      {100, kZ0, 2 + 8, half + 50, "flat copy 50 below"},
      {100, kZ0, 4 + 16, half, "in place only"},
      {-100, -120, 2 + 8, half + 20, "a terrain below zero"},
      {100, 0, 2 + 4 + 8, half + 100, "origin at 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(SUCCEEDED(map_->SetOrigin(PointFeature(VOQMathPoint(0, 0, c.z0)))));
    // The result is replaced after the origin is set, so each case has one square at its own
    // height and no minor.
    SetResult({{c.z, Square(c.z)}}, {});
    map_->SetDisplayMode(c.mode);
    VOQRep_var rep = Build();
    ASSERT_TRUE(rep);
    // Children are numbered from 1, so the child count is also the index of the last one. The cast
    // gives null if some other kind of child is placed last.
    const auto* custom = dynamic_cast<const VOQ3DCustomRep*>(rep->GetChild(rep->GetNbChildren()));
    ASSERT_NE(custom, nullptr) << "the custom representation comes last";
    const VOQ3DBoundingSphere& sphere = custom->GetBoundingElement();
    // The centre stays at the curves' own height instead of moving half way to the flat copy; the
    // radius alone makes room for it.
    EXPECT_EQ(sphere.GetCenter(), VOQMathPoint(10, 10, c.z));
    EXPECT_NEAR(sphere.GetRadius(), c.radius, 1e-4);
  }
}

TEST_F(VOQCldFtrZLevelMapVisuTest, TheVisualisationKeepsOneTieAndEmptiesRepPaths) {
  VOQI3DGeoVisu_var first = feature_, second = feature_;
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get()) << "the kept tie";
  EXPECT_EQ(first->GetMetaObject()->GetKind(), TypeOfClass_TIEchain);
  map_->SetDisplayMode(4 + 16);
  // A plain pointer to the representation that the visualisation keeps. It is last used before
  // SetRepNotUpToDate below, after which it may no longer be valid.
  VOQRep* kept = first->GiveRep();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(second->GiveRep(), kept) << "built once";
  EXPECT_EQ(VOQSceneGraph::GetRepOf(feature_.get()), kept);
  // The path is filled with the representation and its first child, so that EmptyRepPath has
  // something to clear.
  VOQRepPath path;
  path.AddChildren(*kept);
  path.AddChildren(*kept->GetChild(1));
  VOQPathElement element;
  EXPECT_EQ(first->EmptyRepPath(element, path), S_OK);
  EXPECT_TRUE(path.IsEmpty());
  // GiveRep returns the representation it kept until it is told that this one is out of date; the
  // next call then builds from the current mode.
  first->SetRepNotUpToDate();
  map_->SetDisplayMode(0);
  EXPECT_EQ(first->GiveRep(), nullptr) << "built again, with nothing to show";
}

TEST_F(VOQCldFtrZLevelMapVisuTest, ASmallMapsSvgHoldsTheSceneGraphsNumbers) {
  SetSpots({{40, 30, 12.5, 1}});
  // Bit 64 and the in-place bits for minor labels and spots are left out, so the minor line, its
  // label and the spot appear once, while the square and its label appear twice.
  map_->SetDisplayMode(2 + 4 + 8 + 16 + 32 + 128 + 256 + 512 + 2048);
  VOQRep_var rep = Build();
  ASSERT_TRUE(rep);
  const std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*rep);
  const std::string path = VOQSysTemporaryDirectory::MakeFile("zlevel.svg", "VOQCldFtrZLevelMapVisuTest");
  ASSERT_EQ(VOQSceneWriter::WriteSvg(path, items, VOQSceneFrame::Fit(items, 300, 10)), S_OK);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str()));
  std::vector<std::vector<double>> lines;
  std::vector<std::string> texts;
  for (pugi::xml_node n : doc.child("svg").child("g").children()) {
    const std::string name = n.name();
    // Open and closed curves may come out as different elements, so both names are read into one
    // list, in document order, to match the order of the scene items.
    if (name == "polyline" || name == "polygon") {
      std::vector<double> xy;
      std::istringstream in(n.attribute("points").value());
      // The stream splits the attribute at blanks into "x,y" pairs, and each pair is split at its
      // comma.
      for (std::string pair; in >> pair;) {
        const std::size_t comma = pair.find(',');
        xy.push_back(std::stod(pair.substr(0, comma)));
        xy.push_back(std::stod(pair.substr(comma + 1)));
      }
      lines.push_back(xy);
    } else if (name == "text") {
      texts.push_back(n.child_value());
    }
  }
  std::vector<std::vector<double>> expectedLines;
  std::vector<std::string> expectedTexts;
  for (const VOQSceneItem& item : items) {
    if (item.kind == VOQSceneItem::Kind::Line) {
      std::vector<double> xy;
      // The expected numbers are the scene's own x and y. The comparison is exact, so the writer
      // must put out unscaled coordinates with enough digits to read the same doubles back.
      for (const VOQMathPoint& p : item.points) xy.insert(xy.end(), {p.GetX(), p.GetY()});
      expectedLines.push_back(xy);
    } else if (item.kind == VOQSceneItem::Kind::Text) {
      expectedTexts.push_back(item.text.str());
    }
  }
  EXPECT_EQ(lines.size(), 5u) << "the square in two pieces in place and two flat, the minor line flat";
  EXPECT_EQ(lines, expectedLines);
  EXPECT_EQ(texts, expectedTexts);
  EXPECT_EQ(texts, (std::vector<std::string>{"50.0", "50.0", "100.0", "12.50"}));
}

}  // namespace
