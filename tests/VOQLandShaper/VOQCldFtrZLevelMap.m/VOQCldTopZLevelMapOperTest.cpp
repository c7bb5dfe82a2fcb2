// The contour operator on analytic grid TINs: level curves (closure, shape, names, colours,
// level lists, smoothing, the colour ramp), labels (candidates, orientation, conflicts,
// gaps), summits, depressions and passes from the nesting of the closed curves, grid spot
// heights, its failures and the bodies it leaves in the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDistServices.h"
#include "VOQCldScan.h"
#include "VOQCldTopZLevelMapOper.h"
#include "VOQFaultPoints.h"
#include "VOQSoftwareConfiguration.h"
#include "VOQZEKOutput.h"
#include "VOQZLevelMapTerrains.h"

namespace {

// The source name under which the operator's assertion reports are counted. It must match the
// reported name, or the tests that expect no report would pass whatever happens; the one that
// expects five guards against that.
constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldTopZLevelMapOper";

// A spot read back from the operator. The tests show the types: 1 is a summit, 2 a depression, 3 a
// pass and 4 a grid spot height.
struct Spot {
  double x, y, z;
  int type;
};

// A test builds a terrain in factory_, gets an operator from Oper, runs it with major and minor
// altitudes, and reads the curves with Scans and Points and the rest with Labels and Spots. Some
// tests call single steps of the operator on curves made by hand instead of a run.
class ZLevelMapOperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // Faults and assertion reports outlive a single test, so a fault still armed here would raise
    // in the next one, and old reports would spoil its counts.
    VOQFaultPoints::DisarmAll();
    VOQAssertionRecord::Clear();
  }

  // By default 40 cells of 1000 a side, so the terrain covers 0 to 40000 in x and y with its
  // centre, a vertex, at 20000.
  VOQCldBody* Tin(const std::function<double(double, double)>& z, int n = 40, double s = 1000.0) {
    return VOQGridTin(factory_.get(), n, s, z);
  }
  // An operator on the inputs with the origin at (0, 0, 0), major colour (255, 255, 128) and
  // minor colour (0, 128, 255).
  std::unique_ptr<VOQCldTopZLevelMapOper> Oper(const VOQListPtrVOQGeometry& inputs, VOQTopData* topData = nullptr) {
    // Without an argument the operator gets the fixture's topData_, which has a software
    // configuration; a test passes its own to run without one. The result of SetInputs is not
    // looked at here.
    auto oper = std::make_unique<VOQCldTopZLevelMapOper>(factory_.get(), topData ? topData : &topData_);
    oper->SetInputs(inputs);
    oper->SetOrigin(VOQMathPoint(0, 0, 0));
    oper->SetMajorColor(255, 255, 128);
    oper->SetMinorColor(0, 128, 255);
    return oper;
  }
  // The scans of a result body, majors then minors.
  static std::vector<VOQCldScan*> Scans(VOQCldBody* body) {
    // A null body gives an empty list, so a run without a result can be looped over as it is.
    std::vector<VOQCldScan*> scans;
    VOQListPtrVOQCldCell cells;
    if (body) body->GetAllCells(cells, VOQCldScan::TypeCode, 0);
    for (VOQCldCell* c : cells) scans.push_back(dynamic_cast<VOQCldScan*>(c));
    return scans;
  }
  static std::vector<VOQMathPoint> Points(const VOQCldScan* scan) {
    std::vector<VOQMathPoint> p(static_cast<std::size_t>(scan->GetNbPoints(0)));
    // Scan points are numbered from 1 and the vector from 0.
    for (int i = 1; i <= scan->GetNbPoints(0); ++i) scan->GetPoint(i, p[i - 1]);
    return p;
  }
  static std::vector<Spot> Spots(const VOQCldTopZLevelMapOper& oper) {
    VOQRawColldouble xyz;
    VOQRawCollint types;
    oper.GetPeaks(xyz, types);
    std::vector<Spot> spots;
    // The coordinates come as one flat list numbered from 1, three to a spot: spot 2 has its x, y
    // and z at 4, 5 and 6.
    for (int k = 1; k <= types.Size(); ++k) spots.push_back({xyz[3 * k - 2], xyz[3 * k - 1], xyz[3 * k], types[k]});
    return spots;
  }
  static int Count(const std::vector<Spot>& spots, int type) {
    return static_cast<int>(std::count_if(spots.begin(), spots.end(), [type](const Spot& s) { return s.type == type; }));
  }
  // Fetches the labels once, copies out the lists the caller asked for and returns the number of
  // labels. A null pointer means the list is not wanted.
  static int Labels(const VOQCldTopZLevelMapOper& oper, VOQRawColldouble* x = nullptr, VOQRawColldouble* angles = nullptr,
                    VOQRawCollint* levels = nullptr) {
    VOQRawColldouble lx, ly, la;
    VOQRawCollint ll;
    const int n = oper.GetLabels(lx, ly, la, ll);
    if (x) *x = lx;
    if (angles) *angles = la;
    if (levels) *levels = ll;
    return n;
  }
  static int Marks(const VOQCldScan* scan) {
    int marks = 0;
    for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
      unsigned char r, g, b, a;
      // The four components have no start value; they are read only if GetPointColor succeeds,
      // because && stops at the first false term.
      marks += scan->GetPointColor(i, r, g, b, a) == S_OK && r == 99 && g == 99 && b == 99 && a == 99;
    }
    return marks;
  }
  // A polyline of the points in a body of its own.
  VOQCldScan* Polyline(const std::vector<VOQMathPoint>& points) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldScan* scan = factory_->CreateCldScan(body);
    for (const VOQMathPoint& p : points) scan->AddPoint(p);
    scan->Complete();
    body->AddCell(scan);
    return scan;
  }
  // n points from (x0, y, z) every `step` along x.
  VOQCldScan* Straight(int n, double x0, double y, double z, double step) {
    std::vector<VOQMathPoint> p;
    for (int i = 0; i < n; ++i) p.emplace_back(x0 + i * step, y, z);
    return Polyline(p);
  }

  VOQVar<VOQGeoFactoryProtected> factory_;
  VOQSoftwareConfiguration configuration_;
  // Declared after configuration_, whose address it takes: members are made in declaration order
  // and destroyed in reverse, so the configuration outlives its user.
  VOQTopData topData_{&configuration_};
};

// --- Level curves -------------------------------------------------------------------------------

TEST_F(ZLevelMapOperTest, AHillGivesOneClosedCircleALevel) {
  auto oper = Oper({Tin(VOQHill)});
  oper->Run({35000.0, 45000.0, 60000.0}, {40000.0});
  // Both start at -1 so that an output that is not written cannot pass for 0.
  int failed = -1, noScan = -1;
  oper->GetErrors(failed, noScan);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(noScan, 0);
  VOQRawCollint types;
  VOQRawColldouble levels;
  int majors = 0, minors = 0;
  oper->GetLevels(types, levels, majors, minors);
  EXPECT_EQ(types, VOQRawCollint({1, 1, 2})) << "60000 lies above the hill: no scan";
  // Levels are listed kind by kind and not by altitude, so the minor at 40000 comes last, after
  // the major at 45000. Scans follow the same order, which the loop below uses to pair them.
  EXPECT_EQ(levels, VOQRawColldouble({35000.0, 45000.0, 40000.0}));
  EXPECT_EQ(majors, 2);
  EXPECT_EQ(minors, 1);

  VOQCldBody* body = oper->GetResult();
  ASSERT_NE(body, nullptr);
  // The first call passes the body to the caller; after that the operator has none to give.
  EXPECT_EQ(oper->GetResult(), nullptr) << "handed over once";
  const std::vector<VOQCldScan*> scans = Scans(body);
  ASSERT_EQ(scans.size(), 3u) << "the result body lists exactly the produced scans";
  for (std::size_t k = 0; k < scans.size(); ++k) {
    const double z = levels[static_cast<int>(k) + 1];
    const std::vector<VOQMathPoint> p = Points(scans[k]);
    EXPECT_EQ(p.front(), p.back()) << "closed";
    // A point interpolated on a triangle's edge lies inside the circle (the chords of the
    // hill run below it) by at most the chord error over a diagonal (s^2 / 4 / 20000 in z)
    // divided by the slope.
    const double radius = VOQHillRadius(z), slope = 2.0 * radius / 20000.0;
    for (const VOQMathPoint& q : p) {
      EXPECT_EQ(q.GetZ(), z);
      const double r = std::hypot(q.GetX() - 20000.0, q.GetY() - 20000.0);
      EXPECT_LE(r, radius + 1e-6);
      // At 45000 the radius is 10000 and the slope 1. A cell's diagonal squared is 2e6, so the
      // chord runs at most 2e6 / 4 / 20000 = 25 below the hill, and a point may lie up to 25
      // inside the circle. Lower curves are steeper and get less room.
      EXPECT_GE(r, radius - 2e6 / 4.0 / 20000.0 / slope - 1e-6) << z;
    }
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(scans[k], 0);
    ASSERT_NE(attributes, nullptr);
    VOQUnicodeString name;
    attributes->GetCellName(name);
    EXPECT_EQ(name.str(), std::to_string(static_cast<int>(z)));
    unsigned char rgb[3] = {};
    attributes->GetCellColor(rgb[0], rgb[1], rgb[2]);
    const std::vector<int> expected = types[static_cast<int>(k) + 1] == 1 ? std::vector<int>{255, 255, 128}
                                                                            : std::vector<int>{0, 128, 255};
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), expected);
  }

  const std::vector<Spot> spots = Spots(*oper);
  ASSERT_EQ(Count(spots, 1), 1) << "one summit inside the innermost curve";
  EXPECT_EQ(spots[0].x, 20000.0);
  EXPECT_EQ(spots[0].y, 20000.0);
  EXPECT_EQ(spots[0].z, 50000.0);
  EXPECT_EQ(Count(spots, 2) + Count(spots, 3), 0);
}

TEST_F(ZLevelMapOperTest, NamesAreTheAltitudesWrittenWithG) {
  // The height is a quarter of x, so 120 is cut at x = 480 and 2512.5 at x = 10050. The names show
  // that whole altitudes get no decimals and that others keep theirs.
  auto oper = Oper({Tin([](double x, double) { return x / 4.0; })});
  oper->Run({120.0, 2512.5}, {});
  const std::vector<VOQCldScan*> scans = Scans(oper->GetResult());
  ASSERT_EQ(scans.size(), 2u);
  const char* names[] = {"120", "2512.5"};
  for (int k = 0; k < 2; ++k) {
    VOQUnicodeString name;
    VOQCldCellAttributes::GetCellAttributes(scans[k], 0)->GetCellName(name);
    EXPECT_EQ(name.str(), names[k]);
  }
}

TEST_F(ZLevelMapOperTest, AltitudesThatMissTheInputsGiveTheNoScanFlag) {
  const int before = factory_->GetNbGeometries();
  auto oper = Oper({Tin(VOQHill)});
  // The hill runs from 10000 to 50000. The majors lie above it, and the minor at 10000 meets just
  // the corner points, which make no curve.
  oper->Run({60000.0, 70000.0}, {10000.0});
  int failed = -1, noScan = -1;
  oper->GetErrors(failed, noScan);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(noScan, 1);
  EXPECT_EQ(oper->GetResult(), nullptr);
  EXPECT_TRUE(Spots(*oper).empty()) << "the run stops after the curves";
  // The count is checked once the operator is gone, so that bodies it still held would show. The
  // first count was taken before the terrain was made, which accounts for the one more.
  oper.reset();
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "only the terrain made by the test stays";
}

TEST_F(ZLevelMapOperTest, ACutThatRaisesFailsTheComputation) {
  auto oper = Oper({Tin(VOQHill)});
  VOQFaultGuard fault("VOQCldPolygonPlanarSectionOper::Run", 1, 2);
  // The fault hits a minor altitude, yet the major curve is not handed over either: one failed cut
  // withholds the whole result. It also sets the failure flag and not the one for altitudes
  // without a curve.
  oper->Run({35000.0}, {40000.0});
  int failed = -1, noScan = -1;
  oper->GetErrors(failed, noScan);
  EXPECT_EQ(failed, 1) << "a minor plane's cut raised";
  EXPECT_EQ(noScan, 0);
  EXPECT_EQ(oper->GetResult(), nullptr);
}

TEST_F(ZLevelMapOperTest, ClosedCurvesShorterThanTheMinimumAreDropped) {
  // The 45000 circle is about 2 pi 10000 long; the open arcs of 25000 reach the border.
  struct Case {
    double minimum;
    // At 25000 the radius is about 22360, more than the 20000 from the centre to the border, so
    // the circle falls into four arcs. The minimum lengths lie on either side of the 62832 of the
    // inner circle.
    int closed, open;
  } cases[] = {{0.0, 1, 4}, {62000.0, 1, 4}, {63000.0, 0, 4}};
  for (const Case& c : cases) {
    auto oper = Oper({Tin(VOQHill)});
    oper->SetMinLengthForClosedScan(c.minimum);
    oper->Run({25000.0, 45000.0}, {});
    int closed = 0, open = 0;
    for (VOQCldScan* scan : Scans(oper->GetResult())) {
      const std::vector<VOQMathPoint> p = Points(scan);
      (p.front() == p.back() ? closed : open)++;
    }
    EXPECT_EQ(closed, c.closed) << c.minimum;
    EXPECT_EQ(open, c.open) << "open curves are never dropped";
  }
}

// A pass keeps both ends and replaces the inner points by the middles of the segments, so an open
// curve of n points becomes one of n + 1: here 3 become 4, and the corner (2, 0) is gone.
TEST_F(ZLevelMapOperTest, OneMidpointPass) {
  VOQList<VOQMathPoint> p{{0, 0, 7}, {2, 0, 7}, {2, 2, 7}};
  VOQCldTopZLevelMapOper::SmoothByMidpoints(p, 1);
  EXPECT_EQ(p, (VOQList<VOQMathPoint>{{0, 0, 7}, {1, 0, 7}, {2, 1, 7}, {2, 2, 7}}));
}

TEST_F(ZLevelMapOperTest, SmoothingAddsPointsByMode) {
  // Per level: the section's point count (mode 0), then each mode's, for an open arc of the
  // 25000 level and the closed circle of 45000.
  const auto counts = [this](int mode, VOQTopData* topData, double accuracy) {
    auto oper = Oper({Tin(VOQHill)}, topData);
    oper->SetMinScanLengthForAnnot(1e30);  // no label gaps among the points compared
    oper->SetScanSmoothing(mode);
    oper->smoothingAccuracy = accuracy;
    oper->Run({25000.0, 45000.0}, {});
    std::vector<std::vector<VOQMathPoint>> points;
    for (VOQCldScan* scan : Scans(oper->GetResult())) points.push_back(Points(scan));
    return points;
  };
  const std::vector<std::vector<VOQMathPoint>> section = counts(0, nullptr, 0.0);
  ASSERT_EQ(section.size(), 5u) << "four open arcs and one circle";
  struct Case {
    int mode, open, closed;
  } cases[] = {{1, 2, 1}, {2, 3, 1}, {3, 5, 1}, {4, 0, 0}, {7, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    std::ostringstream trace;
    std::ostream* previous = VOQZEKOutput::SetOut(&trace);
    const std::vector<std::vector<VOQMathPoint>> smoothed = counts(c.mode, nullptr, 50.0);
    // The output is put back before the first ASSERT, which may leave the test while the local
    // stream is about to be destroyed.
    VOQZEKOutput::SetOut(previous);
    ASSERT_EQ(smoothed.size(), section.size()) << c.mode;
    for (std::size_t k = 0; k < section.size(); ++k) {
      const bool closed = section[k].front() == section[k].back();
      EXPECT_EQ(smoothed[k].size(), section[k].size() + (closed ? c.closed : c.open)) << c.mode;
      EXPECT_EQ(smoothed[k].front(), section[k].front()) << "the ends stay";
      EXPECT_EQ(smoothed[k].back(), section[k].back());
    }
    if (c.mode == 4) {
      // Mode 4 keeps the number of points, so each smoothed point can be measured against the
      // section point of the same index.
      for (std::size_t k = 0; k < section.size(); ++k)
        for (std::size_t i = 0; i < section[k].size(); ++i)
          EXPECT_LE(smoothed[k][i].DistanceTo(section[k][i]), 50.0 + 1e-9) << "within the accuracy";
      EXPECT_NE(trace.str().find("RunSmoothing  max deviation = "), std::string::npos);
      EXPECT_EQ(VOQAssertionCount(kSource), 0);
    }
  }
  // Without a software configuration the platform smoother cannot run: the section points.
  VOQTopData bare;
  EXPECT_EQ(counts(4, &bare, 50.0), section);
  // The count is still exact here, as the run in mode 4 with a configuration was checked to report
  // nothing. Each of the four arcs and the circle falls back on its own.
  EXPECT_EQ(VOQAssertionCount(kSource), 5) << "one report a curve";
}

TEST_F(ZLevelMapOperTest, TheColourRampRunsFromBlueThroughYellowToRed) {
  auto oper = Oper({Tin(VOQHill)});  // z from 10000 (the corners) to 50000
  struct Case {
    double z;
    int r, g, b;
  } cases[] = {{10000, 0, 0, 255}, {20000, 127, 127, 128}, {30000, 255, 255, 0}, {40000, 255, 128, 0},
               {50000, 255, 0, 0}, {5000, 0, 0, 255},      {90000, 255, 0, 0}};
  // The ramp has two equal halves: blue to yellow up to the middle, 30000, then yellow to red. At
  // 20000, half way through the first, red and green are 127.5 cut to 127 and blue is 255 - 127 =
  // 128. Heights outside the inputs' range take the colour of the nearer end.
  for (const Case& c : cases) {
    int r = -1, g = -1, b = -1;
    oper->GetRampColor(c.z, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({c.r, c.g, c.b})) << c.z;
  }
  oper->SetColorMapMode(1);
  unsigned char rgb[3];
  // Asked for a minor curve, but with the colour map on the altitude decides and the kind does not
  // matter.
  oper->GetScanColor(2, 30000, rgb);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>({255, 255, 0}));

  // Inputs of one height have no ramp: the kind's colour, no division by zero.
  auto flat = Oper({Tin([](double, double) { return 500.0; })});
  // The lowest and highest height are equal, so the ramp would divide by a range of 0; the colours
  // set in Oper are used instead, although the mode is on.
  flat->SetColorMapMode(1);
  flat->GetScanColor(1, 500.0, rgb);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>({255, 255, 128}));
  flat->GetScanColor(2, 500.0, rgb);
  EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>({0, 128, 255}));
}

TEST_F(ZLevelMapOperTest, CurvesColouredByAltitude) {
  auto oper = Oper({Tin(VOQHill)});
  oper->SetColorMapMode(1);
  // The same altitude is given as major and as minor, so that both kinds of curve must come out
  // with the one ramp colour.
  oper->Run({30000.0}, {30000.0});
  for (VOQCldScan* scan : Scans(oper->GetResult())) {
    unsigned char rgb[3] = {};
    VOQCldCellAttributes::GetCellAttributes(scan, 0)->GetCellColor(rgb[0], rgb[1], rgb[2]);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>({255, 255, 0})) << "yellow half way, both kinds";
  }
}

// --- Labels -----------------------------------------------------------------------------------

class ZLevelMapLabelTest : public ZLevelMapOperTest {
 protected:
  // A plane rising 1 in 2 towards +y (or -y), its labels 10 high.
  std::unique_ptr<VOQCldTopZLevelMapOper> OnPlane(double slope = 0.5) {
    // The terrain is 20000 square and is 10000 high along y = 10000, whatever the slope. Curves
    // made by hand along that line at z 10000 therefore lie on the ground, as curves cut from it
    // would.
    auto oper = Oper({Tin([slope](double, double y) { return 10000.0 + slope * (y - 10000.0); }, 20)});
    oper->SetAnnotTextSize(10.0);
    return oper;
  }
};

TEST_F(ZLevelMapLabelTest, ElevenPointsMayCarryALabelTenNever) {
  for (const int n : {10, 11}) {
    auto oper = OnPlane();
    VOQCldScan* scan = Straight(n, 1000.0, 10000.0, 10000.0, 10.0);
    // The step is called without a run, so the operator has no list of levels. It writes the gap
    // points straight into the scan it is given.
    oper->PlaceLabelsOnScan(scan);
    VOQRawCollint levels;
    ASSERT_EQ(Labels(*oper, nullptr, nullptr, &levels), n == 11 ? 1 : 0) << n;
    if (n == 10) continue;
    EXPECT_EQ(levels, VOQRawCollint({-1})) << "no level of the operator matches";
    EXPECT_EQ(scan->GetNbPoints(0), 13) << "two gap points";
    EXPECT_EQ(Marks(scan), 2);
  }
}

TEST_F(ZLevelMapLabelTest, TheTextTopPointsUphill) {
  for (const double slope : {0.5, -0.5}) {
    auto oper = OnPlane(slope);
    oper->PlaceLabelsOnScan(Straight(40, 1000.0, 10000.0, 10000.0, 10.0));
    VOQRawColldouble angles;
    ASSERT_EQ(Labels(*oper, nullptr, &angles), 1) << slope;
    // The curve runs along +x. With the ground rising to +y the top of the text already points
    // uphill and the angle stays 0; with the slope reversed the text is turned by half a turn.
    EXPECT_NEAR(angles[1], slope > 0 ? 0.0 : -180.0, 1e-9) << "along +x, turned when the ground rises to -y";
  }
}

TEST_F(ZLevelMapLabelTest, FlatGroundAndWallsRefuseLabels) {
  auto flat = Oper({Tin([](double, double) { return 10000.0; }, 20)});
  flat->SetAnnotTextSize(10.0);
  // The curve is long enough for a label, so it is the missing slope that refuses it.
  flat->PlaceLabelsOnScan(Straight(40, 1000.0, 10000.0, 10000.0, 10.0));
  EXPECT_EQ(Labels(*flat), 0) << "no uphill to turn the text to";

  // A wall: the vertical plane y = 0 from z 0 to 20000.
  VOQCldBody* wall = Tin([](double, double) { return 0.0; }, 20);
  VOQListPtrVOQCldCell cells;
  wall->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  auto* polygon = static_cast<VOQCldPolygon*>(cells[1]);
  for (int v = 1; v <= polygon->GetNbPoints(0); ++v) {
    VOQMathPoint p;
    polygon->GetPoint(v, p);
    // Swapping y into z stands the flat mesh upright: (x, y, 0) becomes (x, 0, y). A vertical face
    // has no extent in plan on which a text could lie.
    polygon->SetPoint(v, VOQMathPoint(p.GetX(), 0.0, p.GetY()));
  }
  // The points were changed in place, so the body is completed again before the operator reads it.
  wall->Complete();
  auto oper = Oper({wall});
  oper->SetAnnotTextSize(10.0);
  oper->PlaceLabelsOnScan(Straight(40, 1000.0, 0.0, 10000.0, 10.0));
  EXPECT_EQ(Labels(*oper), 0) << "no room to lay the text";
}

TEST_F(ZLevelMapLabelTest, LabelsOfACurveKeepTheSpacing) {
  auto oper = OnPlane();
  oper->SetAnnotSpacing(300.0);
  // 201 points 10 apart make a curve 2000 long, with room for several labels 300 apart.
  VOQCldScan* scan = Straight(201, 1000.0, 10000.0, 10000.0, 10.0);
  oper->PlaceLabelsOnScan(scan);
  VOQRawColldouble x;
  const int n = Labels(*oper, &x);
  ASSERT_GE(n, 3);
  // The labels come in order along the curve, so comparing neighbours is enough. The points run
  // towards +x, which makes the difference in x the distance between them.
  for (int k = 2; k <= n; ++k) EXPECT_GE(x[k] - x[k - 1], 300.0) << k;
  EXPECT_EQ(scan->GetNbPoints(0), 201 + 2 * n) << "two gap points a label";
  EXPECT_EQ(Marks(scan), 2 * n);
}

TEST_F(ZLevelMapLabelTest, AClosedCurveShorterThanTwiceTheOffsetGetsNoLabel) {
  std::vector<VOQMathPoint> ring;
  for (int i = 0; i <= 40; ++i) {
    // The remainder takes the last index, 40, back to 0, so the ring ends on exactly the same
    // numbers as it starts; cos and sin of a full turn would miss by rounding.
    const double a = 2.0 * 3.14159265358979 * (i % 40) / 40.0;
    ring.emplace_back(10000.0 + 1000.0 * std::cos(a), 10000.0 + 1000.0 * std::sin(a), 10000.0);
  }
  struct Case {
    double offset;
    // Twice 3200 is 6400, more than the length of the ring, so keeping clear of the start and the
    // end leaves no room.
    int labels;
  } cases[] = {{0.0, 1}, {3200.0, 0}};  // the ring is about 6280 long
  for (const Case& c : cases) {
    auto oper = OnPlane();
    oper->SetAnnotStartEndOffset(c.offset);
    oper->PlaceLabelsOnScan(Polyline(ring));
    EXPECT_EQ(Labels(*oper), c.labels) << c.offset;
  }
}

TEST_F(ZLevelMapLabelTest, AWindowTooBentForTheTextIsRefusedAndTheSearchGoesOn) {
  auto oper = OnPlane();
  // A kink of 20 across at point 4: the windows round it are wider than a quarter of the text
  // height (2.5).
  std::vector<VOQMathPoint> p;
  // Index 3 is point 4, as scan points are numbered from 1. Its 20 across is far beyond the 2.5
  // that the call below allows.
  for (int i = 0; i < 60; ++i) p.emplace_back(1000.0 + 10.0 * i, 10000.0 + (i == 3 ? 20.0 : 0.0), 10000.0);
  VOQCldScan* scan = Polyline(p);
  const double length = 60.0;
  int start = 0, end = 0;
  VOQMathPoint2D centre;
  VOQMathVector2D direction;
  // Searches from point 1 for a stretch of curve as long as the text, here 60, and returns its
  // number of points, or 0 if there is none. The centre and direction show that the window found
  // lies on the straight part.
  const int count = oper->GetLabelCandidate(scan, 1, length, 2.5, start, end, centre, direction);
  ASSERT_GT(count, 0);
  EXPECT_GT(start, 4) << "the window over the kink was refused";
  EXPECT_EQ(count, end - start + 1);
  EXPECT_NEAR(centre.GetY(), 10000.0, 1e-9);
  EXPECT_NEAR(direction.GetX(), 1.0, 1e-12);
  EXPECT_NEAR(direction.GetY(), 0.0, 1e-12);
  // The curve has 60 points, so a search from point 61 finds nothing. The outputs still held the
  // window found before and must not keep it.
  EXPECT_EQ(oper->GetLabelCandidate(scan, 61, length, 2.5, start, end, centre, direction), 0);
  EXPECT_EQ(start, 0) << "outputs reset";
}

TEST_F(ZLevelMapLabelTest, TextBoxesAndTheirCircles) {
  auto oper = OnPlane();
  const std::string text = VOQCldDistServices::BuildTextFromLength(1234.5, 2, 1, 0, VOQBaseUnknown_var()).str();
  const double length = 0.6 * 10.0 * static_cast<double>(text.size() + 2);  // the two dots
  VOQMathPoint2D c1, c2, c3, c4;
  // The corners start at the lower left, c1, and go round by c2 at the lower right to c3 at the
  // upper right. The text is 10 high and centred on y = 50, so the box runs from 45 to 55.
  EXPECT_NEAR(oper->GetTextBox(1, 1234.5, 10.0, 0.0, VOQMathPoint2D(100, 50), c1, c2, c3, c4), length, 1e-4);
  EXPECT_NEAR(c1.GetX(), 100 - length / 2, 1e-4) << "a label is centred on its anchor";
  EXPECT_NEAR(c1.GetY(), 45.0, 1e-4);
  EXPECT_NEAR(c3.GetX(), 100 + length / 2, 1e-4);
  EXPECT_NEAR(c3.GetY(), 55.0, 1e-4);

  // A spot text with anchor 0 moves across its angle by the offset.
  oper->SetPeaksTextAnchor(0);
  oper->SetPeaksAnnotOffset(7.0);
  VOQMathPoint2D d1, d2, d3, d4;
  oper->GetTextBox(2, 1234.5, 10.0, 90.0, VOQMathPoint2D(100, 50), d1, d2, d3, d4);
  // At 90 degrees the text itself runs along +x. The offset points down at angle 0, so the quarter
  // turn sends it to +x: the corner lies at 100 + 7.
  EXPECT_NEAR(d1.GetX(), 107.0, 1e-4) << "the spot text is turned by the angle less 90, c1 on the anchor";
  EXPECT_NEAR(d1.GetY(), 50.0, 1e-4);
  EXPECT_NEAR(d2.GetX(), 107.0 + length, 1e-4);

  double radius = 0.0;
  VOQListValVOQMathPoint2D centres;
  VOQMathPoint2D m1, m2;
  oper->GetLabelCircles(c1, c2, c3, c4, radius, centres, m1, m2);
  // The radius is a little over half the text height, 5.5 for a height of 10. A circle through two
  // corners thus has its centre about 2.29 in from the short side, the root of 5.5 squared less 5
  // squared.
  EXPECT_NEAR(radius, 5.5, 1e-4);
  EXPECT_NEAR(m1.GetX(), c1.GetX(), 1e-9);
  EXPECT_NEAR(m2.GetX(), c2.GetX(), 1e-9);
  ASSERT_GE(centres.Size(), 3);
  // The end circles pass through the corners; every centre lies on the text's middle line.
  EXPECT_NEAR(centres[1].DistanceTo(c1), radius, 1e-4);
  EXPECT_NEAR(centres[2].DistanceTo(c3), radius, 1e-4);
  for (const VOQMathPoint2D& c : centres) {
    EXPECT_NEAR(c.GetY(), 50.0, 1e-4);
    EXPECT_GE(c.GetX(), c1.GetX());
    EXPECT_LE(c.GetX(), c2.GetX());
  }
}

TEST_F(ZLevelMapLabelTest, AGapCutsTheCurveUnderItsLabel) {
  auto oper = OnPlane();
  VOQCldScan* scan = Straight(11, 0.0, 0.0, 5.0, 10.0);
  scan->SetPoint(8, VOQMathPoint(70.0, 0.0, 6.0));
  // Point 3 is at x = 20 and point 8 at x = 70. The two label ends are given far end first and off
  // the line, at y 4 and -3, so the step has to drop them onto the curve's chord and put them in
  // order itself.
  oper->MarkLabelGapOnScan(scan, 3, 8, VOQMathPoint2D(62.0, 4.0), VOQMathPoint2D(24.0, -3.0));
  const std::vector<VOQMathPoint> p = Points(scan);
  ASSERT_EQ(p.size(), 13u);
  EXPECT_EQ(p[3], VOQMathPoint(24.0, 0.0, 6.0)) << "the foot nearer the window's start, at its end's height";
  // Index 8 is point 9: the first gap point went in after point 3, and the second just before the
  // old point 8, which is now point 10.
  EXPECT_EQ(p[8], VOQMathPoint(62.0, 0.0, 6.0)) << "just before the window's end";
  EXPECT_EQ(p[9], VOQMathPoint(70.0, 0.0, 6.0));
  EXPECT_EQ(Marks(scan), 2);
  oper->MarkLabelGapOnScan(scan, 5, 5, VOQMathPoint2D(), VOQMathPoint2D());
  // The scan has 13 points by now, so 14 is out of range; the call before it has an empty window.
  oper->MarkLabelGapOnScan(scan, 5, 14, VOQMathPoint2D(), VOQMathPoint2D());
  EXPECT_EQ(scan->GetNbPoints(0), 13) << "i < j <= n, else nothing";
}

TEST_F(ZLevelMapLabelTest, OverlapModeZeroLetsMajorLabelsCrossMinorCurves) {
  // A minor curve 40 from the major one: within a label's circles (radius 55 for text 100).
  for (const int mode : {0, 1}) {
    auto oper = OnPlane();
    oper->SetAnnotTextSize(100.0);
    oper->SetAnnotOverlapMode(mode);
    // On this plane a height of 10250 lies at y = 10500 and 10270 at y = 10540, which gives the 40
    // between the two curves.
    oper->Run({10250.0}, {10270.0});
    VOQRawCollint levels;
    const int n = Labels(*oper, nullptr, nullptr, &levels);
    if (mode == 0) {
      EXPECT_GT(n, 0);
      for (const int l : levels) EXPECT_EQ(l, 1) << "the major curve's level, index 1";
    } else {
      EXPECT_EQ(n, 0) << "every place crosses the minor curve";
    }
  }
}

TEST_F(ZLevelMapLabelTest, LabelsKeepClearOfOneAnother) {
  // Two majors 80 apart, farther than a circle's radius (55) and nearer than two: the second
  // curve's labels cannot sit beside the first one's.
  auto oper = OnPlane();
  oper->SetAnnotTextSize(100.0);
  oper->SetAnnotInterSpacing(0.0);
  oper->Run({10250.0, 10290.0}, {});
  VOQRawColldouble x, y, a;
  VOQRawCollint levels;
  oper->GetLabels(x, y, a, levels);
  // Both curves must have a label, otherwise the loop below would compare nothing and still pass.
  EXPECT_NE(levels.Locate(1), 0);
  EXPECT_NE(levels.Locate(2), 0);
  for (int i = 1; i <= x.Size(); ++i)
    for (int j = i + 1; j <= x.Size(); ++j)
      if (levels[i] != levels[j]) {
        // 110 is twice the circle radius of 55. Labels on one curve are left out of the
        // comparison, as they follow the rules along the curve.
        EXPECT_GT(std::hypot(x[i] - x[j], y[i] - y[j]), 110.0) << i << " " << j;
      }
}

// --- Summits, depressions and passes -----------------------------------------------------------

TEST_F(ZLevelMapOperTest, LabelGapsStayOutOfTheNesting) {
  // Smoothed curves with labels 500 high, as close as they fit: the gap points on the labels'
  // chords make curves cross themselves in plan; the nesting reads the curves without them,
  // so the hill keeps one summit (with them, a curve that crosses itself bounds a small face
  // of its own and is searched as an innermost curve too).
  auto oper = Oper({Tin(VOQHill)});
  oper->SetAnnotTextSize(500.0);
  oper->SetAnnotSpacing(1.0);
  oper->SetScanSmoothing(4);
  oper->smoothingAccuracy = 20.0;
  std::ostringstream trace;
  std::ostream* previous = VOQZEKOutput::SetOut(&trace);
  oper->Run({35000.0, 40000.0, 45000.0}, {37500.0, 42500.0});
  VOQZEKOutput::SetOut(previous);
  int marks = 0;
  for (VOQCldScan* scan : Scans(oper->GetResult())) marks += Marks(scan);
  // Without gap points on the curves the single summit below would say nothing about how the
  // nesting treats them.
  EXPECT_GT(marks, 0);
  const std::vector<Spot> spots = Spots(*oper);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].type, 1);
}

TEST_F(ZLevelMapOperTest, TwoConesGiveTwoSummitsAndThePassBetweenThem) {
  auto oper = Oper({Tin(VOQTwoCones)});
  oper->SetAnnotTextSize(100.0);  // the pass is searched within 3 text sizes of the curves
  VOQRawColldouble majors;
  // The levels run from 25000 to 39000. Those up to 29000 go round both cones and those from 31000
  // on round one each, so the pass at 30000 lies between the last common curve and the first
  // separate ones.
  for (double z = 25000.0; z < 40000.0; z += 2000.0) majors.Append(z);
  oper->Run(majors, {});
  const std::vector<Spot> spots = Spots(*oper);
  ASSERT_EQ(Count(spots, 1), 2);
  std::vector<Spot> summits;
  for (const Spot& s : spots)
    if (s.type == 1) summits.push_back(s);
  // Sorted by x because the order in which the operator lists its summits is not part of what is
  // tested.
  std::sort(summits.begin(), summits.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
  EXPECT_EQ(summits[0].x, 12000.0);
  EXPECT_EQ(summits[0].z, 40000.0);
  EXPECT_EQ(summits[1].x, 28000.0);
  EXPECT_EQ(summits[1].z, 36000.0);
  ASSERT_EQ(Count(spots, 3), 1) << "the two summits' curves lie in one common curve";
  // The iterator may be followed without a check, since the ASSERT before it makes sure that a
  // pass is there.
  const Spot pass = *std::find_if(spots.begin(), spots.end(), [](const Spot& s) { return s.type == 3; });
  EXPECT_NEAR(pass.x, 22000.0, 300.0) << "within 3 text sizes";
  EXPECT_NEAR(pass.y, 20000.0, 300.0);
  EXPECT_NEAR(pass.z, 30000.0, 300.0);
  EXPECT_EQ(Count(spots, 2), 0);
}

TEST_F(ZLevelMapOperTest, CurvesReachingTheBorderStayOutOfTheNesting) {
  // The common curve at 20000 runs off the grid: no face holds both summits' curves.
  auto oper = Oper({Tin(VOQTwoCones)});
  oper->SetAnnotTextSize(100.0);
  // The levels from 31000 up still close round a single cone each, so both summits are found; a
  // pass needs a closed curve round the two of them.
  oper->Run({20000.0, 31000.0, 35000.0, 39000.0}, {});
  const std::vector<Spot> spots = Spots(*oper);
  EXPECT_EQ(Count(spots, 1), 2);
  EXPECT_EQ(Count(spots, 3), 0);
}

TEST_F(ZLevelMapOperTest, ABasinGivesADepressionAndSpotsAreRelativeToTheOrigin) {
  auto oper = Oper({Tin([](double x, double y) { return 100000.0 - VOQHill(x, y); })});  // 50000 at the centre
  oper->SetOrigin(VOQMathPoint(0, 0, 1000.0));
  // Levels that pass through no vertex: a vertex on an innermost curve's level, found first,
  // would make it a summit.
  oper->Run({52300.0, 56300.0}, {});
  const std::vector<Spot> spots = Spots(*oper);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].type, 2);
  EXPECT_EQ(spots[0].x, 20000.0);
  // The lowest vertex is at 50000 and the origin at 1000, so the spot reads 49000, while the level
  // list further down keeps its raw altitudes.
  EXPECT_EQ(spots[0].z, 49000.0) << "the lowest vertex less the origin's altitude";
  VOQRawCollint types;
  VOQRawColldouble levels;
  int majors = 0, minors = 0;
  oper->GetLevels(types, levels, majors, minors);
  EXPECT_EQ(levels, VOQRawColldouble({52300.0, 56300.0})) << "levels are not shifted";
}

TEST_F(ZLevelMapOperTest, PointInPolygon) {
  const double square[] = {0, 0, 4, 0, 4, 4, 0, 4, 0, 0};
  const double diamond[] = {0, -1, 1, 0, 0, 1, -1, 0};
  // The ray from (0.5, 0) passes through (-1, 0), where the edges go up and down: a touch.
  const double touching[] = {-2, -1, 2, -1.5, -1, 0};
  // A curve round (0, 0) with vertices on the grid's rows and diagonals, as a section of a
  // grid TIN has them.
  std::vector<double> ring;
  for (int k = 0; k < 16; ++k) ring.insert(ring.end(), {6 * std::cos(k * 3.14159265358979 / 8), 6 * std::sin(k * 3.14159265358979 / 8)});
  // These are the y of points 1 and 9 and the x of points 5 and 13. Computed sines and cosines
  // miss 0 there by rounding, and the rows through vertices need exact equality to be tested.
  ring[1] = ring[8] = ring[17] = ring[24] = 0.0;  // exact zeros on the axes
  struct Case {
    const char* why;
    const double* xy;
    int n;
    VOQMathPoint2D p;
    int inside;
  } cases[] = {
      {"inside", square, 5, {1, 2}, 1},
      {"outside the box", square, 5, {5, 2}, 0},
      {"the repeated last point is left out", square, 5, {3.9, 0.1}, 1},
      {"through a vertex the curve crosses", diamond, 4, {0.5, 0}, 1},
      {"through a vertex the curve touches", touching, 3, {0.5, 0}, 0},
      {"no point", square, 0, {1, 1}, 0},
      {"outside, in the box, on a diagonal through vertices", ring.data(), 16, {4.5, 4.5}, 0},
      {"outside, on a row through a vertex", ring.data(), 16, {5.9, ring[3]}, 0},
      {"inside, on a row through two vertices", ring.data(), 16, {0.5, 0}, 1},
      {"on an edge, within the tolerance", square, 5, {0, 2}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(VOQCldTopZLevelMapOper::IsPointInPolygon(c.p, c.n, c.xy, 1e-6), c.inside) << c.why;
  EXPECT_EQ(VOQCldTopZLevelMapOper::IsPointInPolygon({1, 1}, 4, nullptr, 1e-6), 0);

  // Here the points are x, y, z triples, whereas IsPointInPolygon takes pairs.
  const double a[] = {0, 0, 0, 10, 0, 0}, b[] = {3, 5, 0, 8, 2, 0};
  VOQMathPoint2D pa, pb;
  // The distance is taken between vertices: (10, 0) and (8, 2) are the root of 8 apart. The foot
  // of (8, 2) on the first segment, (8, 0), would be nearer at 2 and is not considered.
  EXPECT_NEAR(VOQCldTopZLevelMapOper::GetClosestPoints(2, a, 2, b, pa, pb), std::hypot(2.0, 2.0), 1e-12);
  EXPECT_EQ(pa, VOQMathPoint2D(10, 0));
  EXPECT_EQ(pb, VOQMathPoint2D(8, 2));
  // Missing points give -1, which cannot be mistaken for a distance.
  EXPECT_EQ(VOQCldTopZLevelMapOper::GetClosestPoints(2, a, 2, nullptr, pa, pb), -1.0);
}

// --- Grid spot heights ----------------------------------------------------------------------

TEST_F(ZLevelMapOperTest, GridSizeCountsItsNodesInDouble) {
  struct Case {
    double xext, yext, step, nodes;
  } cases[] = {
      {8.0, 8.0, 1.0, 81.0},          // half extents of 4 steps exactly: 9 x 9
      {8.000001, 8.000001, 1.0, 121.0},  // just above: 11 x 11
      {100.0, 100.0, 1.0, 10201.0},   // 101 x 101
      {98.0, 100.0, 1.0, 9999.0},     // 99 x 101
      {1e30, 1e30, 1e-30, 0.0},       // beyond every integer: counted, not overflowed
  };
  for (const Case& c : cases) {
    double nx = 0, ny = 0, nodes = 0;
    ASSERT_TRUE(VOQCldTopZLevelMapOper::GetGridSize(VOQMathBox(0, c.xext, 0, c.yext, 0, 0), c.step, nx, ny, nodes));
    if (c.nodes > 0) EXPECT_EQ(nodes, c.nodes) << c.xext;
    else EXPECT_GT(nodes, 1e100);
  }
  double nx = 0, ny = 0, nodes = 0;
  EXPECT_FALSE(VOQCldTopZLevelMapOper::GetGridSize(VOQMathBox(0, 8, 0, 8, 0, 0), 0.0, nx, ny, nodes));
  EXPECT_FALSE(VOQCldTopZLevelMapOper::GetGridSize(VOQMathBox(0, 8, 0, 8, 0, 0), -1.0, nx, ny, nodes));
}

TEST_F(ZLevelMapOperTest, GridSpotHeightsKeepClearOfTheCurves) {
  // Returns the grid spots together with the points of the curves, so that the distances between
  // them can be checked after the operator is gone.
  const auto run = [this](int on, double step) {
    auto oper = Oper({Tin([](double x, double y) { return 1000.0 + 0.25 * x + 0.1 * y; }, 20)});
    oper->SetOrigin(VOQMathPoint(0, 0, 500.0));
    oper->SetAnnotTextSize(50.0);
    oper->SetRatedPoints(on, step);
    oper->Run({3000.0, 5000.0}, {});
    std::vector<std::vector<VOQMathPoint>> curves;
    for (VOQCldScan* scan : Scans(oper->GetResult())) curves.push_back(Points(scan));
    std::vector<Spot> grid;
    for (const Spot& s : Spots(*oper))
      if (s.type == 4) grid.push_back(s);
    return std::make_pair(grid, curves);
  };
  const auto [grid, curves] = run(1, 2000.0);
  ASSERT_FALSE(grid.empty());
  for (const Spot& s : grid) {
    EXPECT_NEAR(s.z, 1000.0 + 0.25 * s.x + 0.1 * s.y - 500.0, 1e-6) << "the terrain's height less the origin's";
    EXPECT_GE(s.x, 1000.0) << "not in the outer half step";
    EXPECT_LE(s.x, 19000.0);
    // The clearance asked for is 1000, half the grid step.
    for (const auto& curve : curves)
      for (const VOQMathPoint& p : curve) EXPECT_GE(std::hypot(p.GetX() - s.x, p.GetY() - s.y), 1000.0);
  }
  // Nodes 2000 apart centred on the mesh: 9 columns inside; those near the two curves drop.
  EXPECT_LT(grid.size(), 81u);
  struct Case {
    const char* why;
    int on;
    double step;
  } none[] = {{"off", 0, 2000.0}, {"a step of 0", 1, 0.0}, {"a negative step", 1, -5.0},
              {"more than 10000 nodes", 1, 190.0}, {"a step beyond both extents", 1, 20001.0}};
  for (const Case& c : none) EXPECT_TRUE(run(c.on, c.step).first.empty()) << c.why;
}

// --- Inputs and the bodies the operator leaves -------------------------------------------------

TEST_F(ZLevelMapOperTest, SurfacesAreCutOnTessellationsThatGoWithTheOperator) {
  // The hill as a topological surface of the same triangles.
  VOQCldBody* cloud = Tin(VOQHill);
  VOQListPtrVOQCldCell cells;
  cloud->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  auto* mesh = static_cast<VOQCldPolygon*>(cells[1]);
  VOQBody* surface = VOQBody::Create(factory_.get());
  // The vertices are added in the order of the mesh points, so the corner numbers of the mesh
  // triangles can be used for the surface as they are.
  for (int v = 1; v <= mesh->GetNbPoints(0); ++v) {
    VOQMathPoint p;
    mesh->GetPoint(v, p);
    surface->AddVertex(p);
  }
  std::vector<int> triangles;
  for (int t = 1; t <= mesh->GetNbTriangles(); ++t) {
    int c[3];
    mesh->GetTriangle(t, c);
    triangles.push_back(surface->AddTriangle(c[0], c[1], c[2]));
  }
  surface->AddShell(triangles);
  // The cloud served just to copy the triangles. Removed before the geometries are counted, it can
  // neither be cut nor blur the count.
  factory_->Remove(cloud);

  VOQBody* curve = VOQBody::Create(factory_.get());
  // Not a surface, so it adds no curve, but its heights from 0 to 90000 widen the range of the
  // colour ramp below.
  curve->AddWire({curve->AddVertex(VOQMathPoint(-5000, 0, 0)), curve->AddVertex(VOQMathPoint(0, 0, 90000))});
  const int before = factory_->GetNbGeometries();
  {
    VOQCldTopZLevelMapOper onCurve(factory_.get(), &topData_);
    EXPECT_EQ(onCurve.SetInputs({curve}), E_FAIL) << "a curve is not cut";
  }
  VOQCldBody* result = nullptr;
  {
    // The curve and the null input are passed over, and the surface is still cut. The inner block
    // makes the operator go before the geometries are counted.
    auto oper = Oper({surface, curve, nullptr});
    oper->SetColorMapMode(1);
    oper->Run({45000.0}, {});
    result = oper->GetResult();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(Scans(result).size(), 1u);
    unsigned char rgb[3] = {};
    VOQCldCellAttributes::GetCellAttributes(Scans(result)[0], 0)->GetCellColor(rgb[0], rgb[1], rgb[2]);
    // The curve widens the inputs' box to 0 .. 90000: 45000 lies half way.
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>({255, 255, 0}));
    EXPECT_EQ(Count(Spots(*oper), 1), 1) << "the summit is searched on the tessellation";
  }
  VOQListPtrVOQGeometry left;
  factory_->GetGeometries(left);
  // Of what the run made, just the body handed over by GetResult may remain, which is the one more
  // than before.
  EXPECT_EQ(left.Size(), before + 1) << "the result stays; the tessellation and the cut's body went";
  EXPECT_TRUE(factory_->Contains(result));
  EXPECT_TRUE(factory_->Contains(surface));
  {
    auto kept = Oper({surface});
    kept->Run({45000.0}, {});
  }
  // GetResult was not called on the second operator, so its result still belonged to it and went
  // with it; the one more is the first result.
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "a result never taken goes too";
}

}  // namespace
