// The host's cloud display: the representations of cloud cells and bodies, drawn from their
// content, colours and show state.
#include <gtest/gtest.h>

#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQCldCellAttributes.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQI3DGeoVisu.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQSceneGraph.h"

namespace {

// Builds cloud cells in one body per test, asks for their representations through RepOf, and
// flattens these into scene items whose points, colours and order can be compared. The fixture
// counts live representations and primitives before the factory exists and again once it is
// released, so each test also checks that nothing it had drawn outlives its cells. Representations
// are refilled when they are asked for again, so a test that changes a cell calls RepOf or GiveRep
// before it looks at the result.
class VOQCldGeometryVisuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both counts are taken before the factory is created, so TearDown compares only what the test
    // itself added.
    reps_ = VOQSceneGraph::GetNbLiveReps();
    primitives_ = VOQSceneGraph::GetNbLivePrimitives();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = factory_->CreateCldBody();
  }
  void TearDown() override {
    factory_ = nullptr;  // the body, its cells and their representations go with it
    EXPECT_EQ(VOQSceneGraph::GetNbLiveReps(), reps_);
    EXPECT_EQ(VOQSceneGraph::GetNbLivePrimitives(), primitives_);
  }
  static VOQRep* RepOf(VOQBaseUnknown* object) {
    VOQI3DGeoVisu_var visu(object);
    return visu ? visu->GiveRep() : nullptr;
  }
  // The scan is created in body_ but not listed there: a test that wants it among the body's cells
  // must still call AddCell or put it in a listed set.
  VOQCldScan* Scan(std::initializer_list<VOQMathPoint> points) {
    VOQCldScan* scan = factory_->CreateCldScan(body_);
    for (const VOQMathPoint& p : points) scan->AddPoint(p);
    scan->Complete();
    return scan;
  }
  // Packs the colour after inheritance, one byte per component: (10, 20, 30) gives 0x0A141E.
  static int Colour(const VOQSceneItem& item) {
    return item.drawn.GetRed() << 16 | item.drawn.GetGreen() << 8 | item.drawn.GetBlue();
  }
  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* body_ = nullptr;
  int reps_ = 0, primitives_ = 0;
};

}  // namespace

TEST_F(VOQCldGeometryVisuTest, EachKindOfCellIsDrawnFromItsContent) {
  VOQCldScan* scan = Scan({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body_);
  for (VOQMathPoint p : {VOQMathPoint(0, 0, 0), {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) polygon->AddVertex(p);
  // Vertices and triangles are numbered from 1 in the cell but from 0 in the drawn face, so (1, 2,
  // 3) is expected below as {0, 1, 2}.
  polygon->AddTriangle(1, 2, 3);
  polygon->AddTriangle(1, 3, 4);
  // Switches off the second triangle, (1, 3, 4). Vertex 4 then belongs to no drawn triangle, yet
  // the face keeps all four points, so the indices need no renumbering.
  polygon->SetTriangleActive(2, false);
  VOQCldVectors* vectors = factory_->CreateCldVectors(body_);
  const float origin[3] = {1, 2, 3}, arrow[3] = {0, 0, 5};
  // The arrow is a displacement, not an end point: (1, 2, 3) plus (0, 0, 5) ends at (1, 2, 8).
  vectors->AddVector(origin, arrow, 0);

  const std::vector<VOQSceneItem> line = VOQSceneGraph::Flatten(*RepOf(scan));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].kind, VOQSceneItem::Kind::Line);
  EXPECT_EQ(line[0].lineType, 1);
  EXPECT_EQ(line[0].points, (std::vector<VOQMathPoint>{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}));
  EXPECT_EQ(line[0].drawn.GetThickness(), 1);
  EXPECT_EQ(Colour(line[0]), 0xFFFFFF) << "white without a colour";

  const std::vector<VOQSceneItem> face = VOQSceneGraph::Flatten(*RepOf(polygon));
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0].kind, VOQSceneItem::Kind::Face);
  EXPECT_EQ(face[0].triangles, (std::vector<std::array<int, 3>>{{0, 1, 2}})) << "active triangles only";
  EXPECT_EQ(face[0].points.size(), 4u);

  const std::vector<VOQSceneItem> arrows = VOQSceneGraph::Flatten(*RepOf(vectors));
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0].lineType, 0) << "separate segments";
  EXPECT_EQ(arrows[0].points, (std::vector<VOQMathPoint>{{1, 2, 3}, {1, 2, 8}}));

  auto* sphereOwner = dynamic_cast<VOQ3DRep*>(RepOf(scan));
  ASSERT_NE(sphereOwner, nullptr);
  // The box runs from 0 to 10 in x and y and from 1 to 3 in z, hence the centre (5, 5, 2).
  EXPECT_EQ(sphereOwner->GetBoundingElement().GetCenter(), VOQMathPoint(5, 5, 2)) << "the cell's box";
}

TEST_F(VOQCldGeometryVisuTest, PointsAreGroupedByColourAndSymbol) {
  VOQCldCloud* cloud = factory_->CreateCldCloud(body_);
  for (int i = 0; i < 5; ++i) cloud->AddPoint(i, 0, 0);
  // The basins' sinks: black, full circles; one point of its own colour; one inactive.
  for (int i : {1, 3}) {
    // Point numbers start at 1, so points 1 and 3 are those at x = 0 and x = 2.
    cloud->SetPointColor(i, 0, 0, 0, 255);
    cloud->SetPointSymbol(i, VOQSymbolFullCircle);
  }
  cloud->SetPointColor(2, 200, 0, 0, 128);
  // Point 5, at x = 4, must appear in no item. That leaves point 4, at x = 3, as the one point
  // with neither colour nor symbol, which falls back on the cell's blue.
  cloud->SetPointActive(5, false);
  VOQCldCellAttributes::GetCellAttributes(cloud, 1)->SetCellColor(0, 0, 255);

  const std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*RepOf(cloud));
  // Four active points make three items: points 1 and 3 share colour and symbol, while points 2
  // and 4 each stand alone.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].symbol, VOQSymbolFullCircle);
  EXPECT_EQ(items[0].points, (std::vector<VOQMathPoint>{{0, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(Colour(items[0]), 0x000000);
  EXPECT_EQ(Colour(items[1]), 0xC80000);
  EXPECT_EQ(items[1].drawn.GetOpacity(), 128) << "the point's alpha";
  EXPECT_EQ(items[2].symbol, VOQSymbolCross) << "a point without symbol";
  EXPECT_EQ(Colour(items[2]), 0x0000FF) << "the cell colour";
  EXPECT_EQ(items[2].points, (std::vector<VOQMathPoint>{{3, 0, 0}}));
}

TEST_F(VOQCldGeometryVisuTest, TheRepresentationFollowsItsCellAndKeepsWhatWasSetOnIt) {
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQCldCellAttributes::GetCellAttributes(scan, 1)->SetCellColor(10, 20, 30);
  VOQRep* rep = RepOf(scan);
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(Colour(VOQSceneGraph::Flatten(*rep)[0]), 0x0A141E) << "the cell colour";
  // The longest path's display settings.
  for (int mode : {2, 0x1004, 0x10, 0x40}) rep->SetInheritanceMode(mode);
  rep->SetColor(90, 191, 255, 255);

  // The cell changes after its representation was built, and nothing tells the representation so;
  // the RepOf call below brings it up to date.
  scan->AddPoint(1, 1, 0);
  VOQICldVisUtilitiesUniCell_var shown(scan);
  shown->SetColor(1, 2, 3);
  EXPECT_EQ(RepOf(scan), rep) << "the same representation";
  std::vector<VOQSceneItem> items = VOQSceneGraph::Flatten(*rep);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].points.size(), 3u) << "refilled from the cell";
  // The drawn colour is the result of inheritance, (90, 191, 255), whereas the item's own
  // attributes still hold the displayed colour (1, 2, 3).
  EXPECT_EQ(Colour(items[0]), 0x5ABFFF) << "the colour set on the representation is inherited";
  EXPECT_EQ(items[0].attributes.GetRed(), 1) << "the displayed colour comes before the cell colour";

  shown->Hide();
  // Hiding does not take the representation away: RepOf still returns one, marked as not shown,
  // and flattening it gives no items.
  EXPECT_EQ(RepOf(scan)->IsShown(), 0);
  EXPECT_TRUE(VOQSceneGraph::Flatten(*rep).empty());
}

TEST_F(VOQCldGeometryVisuTest, ABodyShowsTheCellsItListsAndAPickGivesTheCell) {
  VOQCldScan* first = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQCldScan* second = Scan({{0, 1, 0}, {1, 1, 0}});
  VOQCldScan* third = Scan({{0, 2, 0}, {1, 2, 0}});
  VOQCldSetOfScans* set = factory_->CreateCldSetOfScans(body_);
  set->AddScan(second);
  set->AddScan(third);
  body_->AddCell(first);
  body_->AddCell(set);
  // Created in the same body but neither added to it nor put in the set, so it must not be drawn.
  VOQCldScan* unlisted = Scan({{5, 5, 5}, {6, 6, 6}});
  (void)unlisted;

  VOQI3DGeoVisu_var visu(body_);
  VOQRep* bag = visu->GiveRep();
  ASSERT_NE(dynamic_cast<VOQ3DBagRep*>(bag), nullptr);
  ASSERT_EQ(bag->GetNbChildren(), 2) << "the scan and the set, not the unlisted scan";
  // Children are numbered from 1: child 1 is the first scan, child 2 the set's bag, and that bag's
  // child 2 the third scan.
  EXPECT_EQ(bag->GetChild(1), RepOf(first)) << "each cell's own representation";
  EXPECT_EQ(bag->GetChild(2)->GetChild(2), RepOf(third)) << "the set's scans in its bag";
  // Two children give three items, because the set contributes both of its scans.
  EXPECT_EQ(VOQSceneGraph::Flatten(*bag).size(), 3u);

  VOQRepPath path;
  // The path runs from the outermost bag down to the picked leaf: body, set, second scan. Decoding
  // it through the body's visualisation gives the leaf's cell, not the body or the set.
  path.AddChildren(*bag);
  path.AddChildren(*bag->GetChild(2));
  path.AddChildren(*bag->GetChild(2)->GetChild(1));
  VOQBaseUnknown* picked = nullptr;
  ASSERT_EQ(visu->DecodeGraphic(path, picked), S_OK);
  EXPECT_EQ(picked, second);
  // The pick hands out a reference of its own, which the caller has to release.
  picked->Release();

  body_->RemoveCell(first);
  // This GiveRep refills the bag, so it has to come before the count of children. The pointer
  // taken earlier stays valid since the bag is reused.
  EXPECT_EQ(visu->GiveRep(), bag) << "the same bag";
  EXPECT_EQ(bag->GetNbChildren(), 1) << "refilled from the body";
}
