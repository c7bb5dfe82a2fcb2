// Drafting services of cloud features: the colour in which a feature's points are shown, the
// polylines of scans cut at their label gaps, gathered point bodies, encoded colours and the
// views' plane and generation settings.
#include <gtest/gtest.h>

#include "VOQCivilFeatureServices.h"
#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldCloud.h"
#include "VOQCldDftGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldTopPortage.h"
#include "VOQDftConstructionLimit.h"
#include "VOQDftGenContext.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQWire.h"

TEST(CldDftGenServices, ThePointColourIsTheShownColourElseTheCellColour) {
  VOQDocument* document = VOQDocument::Create();
  {
    // The inner block ends the handles to the factory and the feature before the document is
    // released.
    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQISpecObject_var feature =
        VOQCivilFeatureServices::InstanciateFeature(document->GetFeatContainer(), "TrnSurface", "VeltrixPhase2.feat");
    // -1 is no colour value, so it shows later whether a failing call wrote to the outputs.
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, VOQCldDftGenServices::Points), E_FAIL) << "no body";

    VOQCldBody* body = factory->CreateCldBody();
    // Two cells, so that the cell colour can be set on one and the shown colour on the other.
    VOQCldCloud* first = factory->CreateCldCloud(body);
    VOQCldCloud* second = factory->CreateCldCloud(body);
    first->AddPoint(0, 0, 0);
    second->AddPoint(1, 1, 1);
    body->AddCell(first);
    body->AddCell(second);
    feature->SetResult(body);
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), E_FAIL) << "no colour anywhere";
    EXPECT_EQ(r, -1) << "outputs untouched";

    // Set after the body became the feature's result: the colour is read from the cells at the
    // time of the call.
    VOQCldCellAttributes::GetCellAttributes(first, 1)->SetCellColor(10, 20, 30);
    ASSERT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), S_OK);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30})) << "the cell colour";

    // The first cell still has its cell colour of (10, 20, 30). That the second cell's shown
    // colour wins means that shown colours are looked for in both cells before any cell colour is
    // used.
    VOQICldVisUtilitiesUniCell_var shown(second);
    shown->SetColor(200, 100, 50);
    ASSERT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 4), S_OK);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 100, 50})) << "a shown colour comes first";

    // The feature has colours by now, so the refusal comes from the value 2 and not from a lack of
    // colour.
    EXPECT_EQ(VOQCldDftGenServices::GetColor(feature, r, g, b, 2), E_INVALIDARG);
    EXPECT_EQ(VOQCldDftGenServices::GetColor(nullptr, r, g, b, 4), E_FAIL);
  }
  document->Release();
}

namespace {

// The x of the points of each wire of a polyline body.
std::vector<std::vector<double>> WireXs(VOQBody* body) {
  std::vector<std::vector<double>> out;
  // Domains count from 1. Those that are not wires are passed over, so isolated vertices add no
  // entry to the result.
  for (int d = 1; d <= body->GetNbDomains(); ++d) {
    const auto* wire = dynamic_cast<const VOQWire*>(body->GetDomain(d));
    if (!wire) continue;
    std::vector<double> xs;
    // A wire lists vertex numbers, not points; the coordinates come from the body.
    for (int v : wire->GetVertices()) {
      VOQMathPoint p;
      body->GetVertex(v, p);
      xs.push_back(p.GetX());
    }
    out.push_back(xs);
  }
  return out;
}

}  // namespace

// Marks pair up in order along the scan. Both marked points stay as ends of the pieces, and what
// lies between them is left out: marks 3 and 5 drop point 4 and give 1 to 3 and 5 to 8. Marks on
// neighbours, such as 2 and 3, drop no point, just the segment between them.
TEST(CldDftGenServices, APolylineOfAScanIsCutAtEachPairOfGapMarks) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  struct Case {
    const char* why;
    std::vector<int> marks;  // point numbers (1-based) marked as gap ends
    std::vector<std::vector<double>> wires;
  };
  // Points x = 1 to 8 along one line.
  const Case cases[] = {
      {"no mark: the whole scan", {}, {{1, 2, 3, 4, 5, 6, 7, 8}}},
      {"one gap", {3, 5}, {{1, 2, 3}, {5, 6, 7, 8}}},
      {"two gaps", {2, 3, 6, 7}, {{1, 2}, {3, 4, 5, 6}, {7, 8}}},
      {"an odd number of marks counts none", {2, 4, 6}, {{1, 2, 3, 4, 5, 6, 7, 8}}},
      {"a gap at the start leaves a single point, which is no piece", {1, 2}, {{2, 3, 4, 5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    VOQCldBody* body = factory->CreateCldBody();
    VOQCldScan* scan = factory->CreateCldScan(body);
    for (int x = 1; x <= 8; ++x) scan->AddPoint(x, 0, 10);
    // A mark is a point whose four colour values are all 99.
    for (int m : c.marks) scan->SetPointColor(m, 99, 99, 99, 99);
    // Were this point counted, marks {3, 5} would become three and leave the scan whole, while {2,
    // 4, 6} would become four and cut it.
    scan->SetPointColor(8, 99, 99, 99, 255);  // not a mark: another alpha
    body->AddCell(scan);
    VOQListPtrVOQCldCell scans;
    scans.Append(scan);
    VOQBody* polyline = VOQCldDftGenServices::CreatePolylineFromScan(scans, 1, factory.get(), 42.5);
    ASSERT_NE(polyline, nullptr) << c.why;
    EXPECT_TRUE(factory->Contains(polyline)) << c.why;
    EXPECT_EQ(WireXs(polyline), c.wires) << c.why;
    double limit = 0;
    EXPECT_EQ(VOQDftConstructionLimit::Read(polyline, limit), S_OK) << "the limit is recorded";
    EXPECT_EQ(limit, 42.5);
    // The factory holds both bodies, so each round removes its own before the next begins.
    factory->Remove(polyline);
    factory->Remove(body);
  }
}

TEST(CldDftGenServices, APolylineNeedsAScanWithAPieceOfTwoDistinctPoints) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQCldBody* body = factory->CreateCldBody();
  // The first two points coincide and merge, which leaves the vertices at x = 1 and x = 2, just
  // enough for a wire.
  VOQCldScan* repeated = factory->CreateCldScan(body);
  repeated->AddPoint(1, 1, 1);
  repeated->AddPoint(1, 1, 1);
  repeated->AddPoint(2, 1, 1);
  // Merging leaves a single vertex here, and one vertex makes no wire.
  VOQCldScan* still = factory->CreateCldScan(body);
  still->AddPoint(1, 1, 1);
  still->AddPoint(1, 1, 1);
  VOQCldCloud* cloud = factory->CreateCldCloud(body);
  VOQListPtrVOQCldCell cells;
  cells.Append(repeated);
  cells.Append(still);
  cells.Append(cloud);
  // Taken after the inputs exist. The one polyline made is removed again, so a higher count at the
  // end would mean that a failed call left a body in the factory.
  const int before = factory->GetNbGeometries();
  VOQBody* polyline = VOQCldDftGenServices::CreatePolylineFromScan(cells, 1, factory.get(), 0);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(WireXs(polyline), (std::vector<std::vector<double>>{{1, 2}})) << "equal neighbours are one vertex";
  factory->Remove(polyline);
  EXPECT_EQ(VOQCldDftGenServices::CreatePolylineFromScan(cells, 2, factory.get(), 0), nullptr) << "one point only";
  EXPECT_EQ(VOQCldDftGenServices::CreatePolylineFromScan(cells, 3, factory.get(), 0), nullptr) << "no scan";
  // Cells are numbered from 1 and the list has three, so 0 and 4 lie just outside it; both give
  // null.
  EXPECT_EQ(VOQCldDftGenServices::CreatePolylineFromScan(cells, 0, factory.get(), 0), nullptr);
  EXPECT_EQ(VOQCldDftGenServices::CreatePolylineFromScan(cells, 4, factory.get(), 0), nullptr);
  EXPECT_EQ(VOQCldDftGenServices::CreatePolylineFromScan(cells, 1, nullptr, 0), nullptr);
  EXPECT_EQ(factory->GetNbGeometries(), before) << "nothing left behind";
}

TEST(CldDftGenServices, PointBodiesAreGatheredIntoOneAndLeaveTheFactory) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQBody* gathered = VOQBody::Create(factory.get());
  VOQBody* a = VOQCldTopPortage::CreateTopPoint(factory.get(), nullptr, {1, 2, 3});
  VOQBody* b = VOQCldTopPortage::CreateTopPoint(factory.get(), nullptr, {4, 5, 6});
  // The point moves into the gathered body and its old body leaves the factory, so a must not be
  // used after this call. The factory holds three bodies before the two calls and one after them.
  ASSERT_EQ(VOQCldDftGenServices::AddDomainAndRemoveBody(factory.get(), a, gathered), S_OK);
  ASSERT_EQ(VOQCldDftGenServices::AddDomainAndRemoveBody(factory.get(), b, gathered), S_OK);
  EXPECT_EQ(factory->GetNbGeometries(), 1) << "the point bodies are gone";
  VOQListPtrVOQCell vertices;
  gathered->GetAllCells(vertices, 0);
  EXPECT_EQ(vertices.Size(), 2) << "two isolated vertices";
  VOQMathPoint p;
  // Vertices count from 1 in the order of gathering, so the second is the point of b.
  gathered->GetVertex(2, p);
  EXPECT_EQ(p, VOQMathPoint(4, 5, 6));

  VOQBody* curve = VOQBody::Create(factory.get());
  // The elements of a braced list are evaluated from left to right, so the vertices are added in
  // the order in which they are written.
  curve->AddWire({curve->AddVertex({0, 0, 0}), curve->AddVertex({1, 0, 0})});
  VOQBody* point = VOQCldTopPortage::CreateTopPoint(factory.get(), nullptr, {1, 1, 1});
  // Three refusals: a body with a wire instead of a lone point, a body gathered into itself, and a
  // missing factory. The checks below show that they come before any change, since the target
  // keeps its two vertices and the point stays in the factory.
  EXPECT_EQ(VOQCldDftGenServices::AddDomainAndRemoveBody(factory.get(), curve, gathered), E_INVALIDARG);
  EXPECT_EQ(VOQCldDftGenServices::AddDomainAndRemoveBody(factory.get(), gathered, gathered), E_INVALIDARG);
  EXPECT_EQ(VOQCldDftGenServices::AddDomainAndRemoveBody(nullptr, point, gathered), E_INVALIDARG);
  EXPECT_EQ(gathered->GetNbVertices(), 2) << "nothing moved";
  EXPECT_TRUE(factory->Contains(point));
}

TEST(CldDftGenServices, ColoursEncodeIntoOneIntegerAndBack) {
  struct Case {
    int r, g, b, a;
    // The values expected back, which differ from the inputs where a channel was out of range.
    int decoded[4];
  };
  // Channels are clamped to 0 to 255 before packing: -1 becomes 0 and 300 becomes 255. Keeping
  // just the low byte would give 255 and 44 instead.
  const Case cases[] = {{255, 128, 1, 255, {255, 128, 1, 255}}, {0, 0, 0, 0, {0, 0, 0, 0}},
                        {-1, 300, 7, 255, {0, 0, 7, 255}}};
  for (const Case& c : cases) {
    const int word = VOQCldDftGenServices::EncodeRGB(c.r, c.g, c.b, c.a);
    int out[4] = {-1, -1, -1, -1};
    VOQCldDftGenServices::DecodeRGB(word, out[0], out[1], out[2], out[3]);
    EXPECT_EQ((std::array<int, 4>{out[0], out[1], out[2], out[3]}),
              (std::array<int, 4>{c.decoded[0], c.decoded[1], c.decoded[2], c.decoded[3]}));
  }
  // Fixes the byte order, which a round trip alone cannot: red is the highest byte, then green,
  // blue and alpha. The cast is needed because a red of 128 or more sets the sign bit of the int.
  EXPECT_EQ(static_cast<unsigned>(VOQCldDftGenServices::EncodeRGB(0xFF, 0x80, 0x01, 0xFF)), 0xFF8001FFu);
}

TEST(CldDftGenServices, OnlyTopAndBottomViewsLookAtTheXYPlane) {
  struct Case {
    const char* why;
    // The view's horizontal and vertical axes, given in space.
    VOQMathVector u, v;
    int xy;
  };
  // The sign of the normal does not matter, as the bottom view's points down and still counts. A z
  // part of 0.01 in one axis is enough to fail. The last case has both axes in the XY plane and
  // fails for their angle alone.
  const Case cases[] = {
      {"plan", {1, 0, 0}, {0, 1, 0}, 1},
      {"plan turned", {0, 1, 0}, {-1, 0, 0}, 1},
      {"bottom", {1, 0, 0}, {0, -1, 0}, 1},
      {"front elevation", {1, 0, 0}, {0, 0, 1}, 0},
      {"tilted", {1, 0, 0}, {0, 1, 0.01}, 0},
      {"axes not perpendicular", {1, 0, 0}, {1, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    const VOQDftGenContext view({0, 0, 0}, c.u, c.v, 1.0);
    EXPECT_EQ(VOQCldDftGenServices::IsZLevelXYPlane(&view), c.xy) << c.why;
  }
  // Without a view the answer is a plain 0, not an error code.
  EXPECT_EQ(VOQCldDftGenServices::IsZLevelXYPlane(nullptr), 0);

  VOQDftGenContext view = VOQDftGenContext::Plan({100, 200, 0}, 0.5);
  // (110 - 100) * 0.5 = 5 and (180 - 200) * 0.5 = -10; the height 7 has no effect in plan.
  EXPECT_EQ(view.ToView({110, 180, 7}), VOQMathPoint2D(5, -10)) << "origin and scale";
  VOQIGenerSpec_var spec;
  ASSERT_EQ(VOQCldDftGenServices::GetGenerSpec(&view, spec), S_OK);
  EXPECT_EQ(spec->IsClipped(), 0);
  ASSERT_EQ(view.SetClippingCircle({1, 2}, 3), S_OK);
  int circle = -1;
  double radius = 0;
  VOQListPtrVOQMathPoint2D points;
  // The settings were fetched before the circle was set and report it all the same, so they follow
  // later changes to the view.
  ASSERT_EQ(spec->GetClippingProfile(circle, points, radius), S_OK);
  EXPECT_EQ(circle, 1);
  EXPECT_EQ(radius, 3);
  // For a circle the list holds one point, its centre, and the radius comes separately.
  ASSERT_EQ(points.Size(), 1);
  EXPECT_EQ(*points[1], VOQMathPoint2D(1, 2));
  // The points in the list are allocated for the caller, who has to delete them.
  delete points[1];
  EXPECT_EQ(view.SetClippingPolygon({{0, 0}, {1, 0}}), E_INVALIDARG) << "two points are no polygon";
  view.SetGenerSpec(nullptr);
  EXPECT_EQ(VOQCldDftGenServices::GetGenerSpec(&view, spec), E_FAIL);
  // The handle still held the earlier settings, so a failing call empties it rather than leaving
  // old ones in place.
  EXPECT_FALSE(spec);
  EXPECT_EQ(VOQCldDftGenServices::GetGenerSpec(nullptr, spec), E_FAIL);
}
