// The catchment areas of the watershed build on the pits in a bowl: points, curves and scans
// as inputs, the polygons made for their catchments (numbers, names, palette colours,
// attributes), the extension by a depth threshold, inputs that give nothing or end the phase.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VOQCldPolygonServices.h"
#include "VOQCldTolerance.h"
#include "VOQFaultPoints.h"
#include "VOQPolyRayMeshIntersector.h"
#include "VOQPolyWatershedContributionsOperator.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQTrnWatershedPalette.h"
#include "VOQTrnWatershedServices.h"
#include "VOQWatershedBuildFixture.h"

namespace {

// The tests run whole builds and compare the polygons with figures worked out separately by the
// helpers here.
class VOQTrnWatershedCatchmentTest : public VOQWatershedBuildFixture {
 protected:
  static int Triangles(VOQCldPolygon* polygon) { return polygon->GetNbTriangles(1); }
  // Measures the polygon's own mesh again, so that the area in the attribute can be checked
  // against it. Of the three figures computed, only the area projected on the xy plane is
  // returned.
  static double PlanArea(VOQCldPolygon* polygon) {
    VOQIPolyMesh* mesh = nullptr;
    polygon->GetMesh(mesh);
    double area = 0.0, xyArea = 0.0, perimeter = 0.0;
    VOQTrnWatershedServices::ComputeAreaAndPerimeterOfPolygon(*mesh, area, xyArea, perimeter);
    // GetMesh hands out a reference that has to be given back; the area is already computed.
    mesh->Release();
    return xyArea;
  }
  // The catchment the contributions operator gives for the terrain triangle under (x, y).
  int OperatorCatchment(double x, double y) {
    // Works out the expected size without the feature: it segments the terrain mesh, runs the
    // contributions operator on the result, finds the triangle by a ray and counts the triangles
    // of its catchment.
    VOQIPolyMesh* mesh = nullptr;
    VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetMesh(mesh);
    const VOQTolerance& tolerance = VOQCldTolerance::GetTolerance(factory_.get());
    // The segmentation and its data are declared before the operator that is created from them, so
    // they are destroyed after it.
    const std::unique_ptr<VOQPolyWatershedSegmentationOperator> segmentation(
        VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, tolerance));
    VOQPolyWatershedSegmentationData_t data;
    segmentation->Run(data);
    const std::unique_ptr<VOQPolyWatershedContributionsOperator> op(
        VOQPolyWatershedContributionsOperator::CreateInstance2(mesh, segmentation.get(), data));
    op->Run();
    VOQPolyRayMeshIntersector ray(0.001);
    VOQPolyRayMeshIntersector::Result hit;
    // The ray starts at z = -100 and goes straight up, so the height of the terrain at (x, y) need
    // not be known.
    ray.Run({x, y, -100}, {0, 0, 1}, mesh, nullptr, hit);
    VOQIPolyMesh* catchment = nullptr;
    std::map<int, int> counts;
    op->GetContribution(hit.triangle, catchment, counts);
    // The catchment pointer stays null if the operator gives none, and the count is then 0.
    const int n = catchment ? catchment->GetNbTriangles() : 0;
    if (catchment) catchment->Release();
    mesh->Release();
    return n;
  }
  // A feature whose cloud body holds one scan through the points.
  VOQISpecObject_var ScanInput(const std::vector<VOQMathPoint>& points) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldScan* scan = factory_->CreateCldScan(body);
    // The points go in before the scan is completed, and the scan before the body is.
    for (const VOQMathPoint& p : points) scan->AddPoint(p);
    scan->Complete();
    body->AddCell(scan);
    body->Complete();
    VOQISpecObject_var input = Make("TrnSurface", "VeltrixPhase2.feat");
    input->SetResult(body);
    return input;
  }
  // The colour kept in the attribute, as opposed to the one that ColourOf reads; the tests expect
  // both to agree on a new catchment.
  static std::vector<int> DefaultColour(VOQCldCell* cell) {
    unsigned char r = 0, g = 0, b = 0;
    AttributeOf(cell)->GetDefaultColor(r, g, b);
    return {r, g, b};
  }
  static ContributionInputType InputType(VOQCldCell* cell) {
    ContributionInputType type = ContributionInput_None;
    AttributeOf(cell)->GetContributionInputType(type);
    return type;
  }
};

TEST_F(VOQTrnWatershedCatchmentTest, APointOnTheTerrainGivesTheCatchmentOfTheTriangleUnderIt) {
  // The point off the terrain comes first: it gives nothing and takes no number.
  SetInputs({PointInput(500, 500, 0), PointInput(20.3, 4.6, 1000)});
  ASSERT_EQ(Build(0x40), S_OK) << Message();
  const std::vector<VOQCldPolygon*> catchments = Catchments();
  ASSERT_EQ(catchments.size(), 1u);
  VOQCldPolygon* catchment = catchments[0];
  // The input point is at z = 1000, but the expected size is found from x and y alone.
  EXPECT_EQ(Triangles(catchment), OperatorCatchment(20.3, 4.6)) << "a point far above still finds its triangle";
  EXPECT_EQ(NameOf(catchment), Text("Type.WatershedContribution") + ".1");
  // Numbering starts at 1 and the row equals the number, so the first catchment takes row 1 and
  // not row 0.
  EXPECT_EQ(ColourOf(catchment), (std::vector<int>{85, 231, 23})) << "palette row 1";
  EXPECT_EQ(DefaultColour(catchment), (std::vector<int>{85, 231, 23}));
  EXPECT_EQ(InputType(catchment), ContributionInput_Points);
  double area = 0.0, perimeter = 0.0, slope = 0.0;
  AttributeOf(catchment)->GetAreaAttribute(area);
  AttributeOf(catchment)->GetPerimeterAttribute(perimeter);
  AttributeOf(catchment)->GetMeanSlopeAttribute(slope);
  EXPECT_NEAR(area, PlanArea(catchment), 1e-9) << "the plan area";
  EXPECT_GT(perimeter, 0.0);
  EXPECT_GT(slope, 0.0);
  // The kind in the message is 10, Watershed_Type_Contribution.
  EXPECT_EQ(Told(), (std::vector<std::string>{"before water drops", "done 10"}));
  EXPECT_EQ(Cells(VOQCldCell::TypeCode).size(), 1u) << "the catchment alone";
}

TEST_F(VOQTrnWatershedCatchmentTest, CatchmentsAreNumberedAndColouredInInputOrder) {
  SetInputs({PointInput(20.3, 4.6, 0), PointInput(-5.2, 3.1, 0), PointInput(-20.5, -2, 0)});
  ASSERT_EQ(Build(0x40), S_OK) << Message();
  const std::vector<VOQCldPolygon*> catchments = Catchments();
  ASSERT_EQ(catchments.size(), 3u);
  // Rows 1, 2 and 3 of the palette, for the catchments numbered k + 1.
  const std::vector<std::vector<int>> rows = {{85, 231, 23}, {2, 191, 249}, {175, 3, 50}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(NameOf(catchments[k]), Text("Type.WatershedContribution") + "." + std::to_string(k + 1));
    EXPECT_EQ(ColourOf(catchments[k]), rows[k]);
  }
}

TEST_F(VOQTrnWatershedCatchmentTest, ThePaletteHasAThousandDistinctRowsAndTheGivenOnes) {
  const VOQTrnWatershedPalette::Rows rows = VOQTrnWatershedPalette::Contributions();
  ASSERT_EQ(rows.size(), 1000u);
  // A set drops duplicates, so a size of 1000 proves that no two rows are equal.
  EXPECT_EQ(std::set<VOQTrnWatershedPalette::Colour>(rows.begin(), rows.end()).size(), 1000u);
  const std::map<int, VOQTrnWatershedPalette::Colour> given = {
      {0, {28, 173, 156}}, {1, {85, 231, 23}},    {2, {2, 191, 249}},    {3, {175, 3, 50}},    {4, {56, 237, 200}},
      {5, {29, 174, 0}},   {997, {206, 229, 81}}, {998, {20, 198, 154}}, {999, {121, 74, 105}}};
  for (const auto& [row, colour] : given) EXPECT_EQ(rows[static_cast<std::size_t>(row)], colour) << "row " << row;
  EXPECT_EQ(VOQTrnWatershedPalette::Row(1000), 0) << "catchment 1000 takes row 0";
  EXPECT_EQ(VOQTrnWatershedPalette::Row(1001), 1);
  EXPECT_EQ(VOQTrnWatershedPalette::Row(3), 3);
}

TEST_F(VOQTrnWatershedCatchmentTest, ACurveAcrossTheValleyGrowsByTheBasinsThatTheThresholdFills) {
  // Across the valley between the middle pit and the deep one, east of their pass: at a
  // threshold above the middle pit's spill depth (about 10.7), the middle basin and the
  // shallow one spilling into it pour across the curve.
  SetInputs({CurveInput({{10, -8, 0}, {10, 0, 0}, {10, 8, 0}})});
  // Threshold 0 gives the catchment without extension, the base for the comparison.
  ASSERT_EQ(watershed_->SetDepthThreshold(0.0), S_OK);
  ASSERT_EQ(Build(0x40), S_OK) << Message();
  ASSERT_EQ(Catchments().size(), 1u);
  // The figures are taken now because the next build makes its own polygons, and the earlier ones
  // should not be read after it.
  const int plain = Triangles(Catchments()[0]);
  const double plainArea = PlanArea(Catchments()[0]);
  EXPECT_EQ(InputType(Catchments()[0]), ContributionInput_Curves);

  // 11.0 is just above the spill depth of about 10.7, so the middle basin now counts as filled and
  // its triangles join the catchment.
  ASSERT_EQ(watershed_->SetDepthThreshold(11.0), S_OK);
  ASSERT_EQ(Build(0x40), S_OK) << Message();
  ASSERT_EQ(Catchments().size(), 1u);
  EXPECT_GT(Triangles(Catchments()[0]), plain);
  double area = 0.0;
  AttributeOf(Catchments()[0])->GetAreaAttribute(area);
  EXPECT_NEAR(area, PlanArea(Catchments()[0]), 1e-6) << "the attribute measures the extended catchment";
  // The plan area has to grow together with the number of triangles; an attribute measured before
  // the extension would still show plainArea.
  EXPECT_GT(area, plainArea);

  // The tessellation of the curve and its cloud body leave nothing in the model.
  VOQListPtrVOQGeometry geometries;
  factory_->GetGeometries(geometries);
  int bodies = 0;
  // The cast picks the bodies out of all geometries in the factory; anything left over from the
  // build would raise the count above 1.
  for (VOQGeometry* geometry : geometries) bodies += dynamic_cast<VOQBody*>(geometry) ? 1 : 0;
  EXPECT_EQ(bodies, 1) << "the curve's own body";
}

TEST_F(VOQTrnWatershedCatchmentTest, AScanInputGivesACatchmentOfItsPolylines) {
  // A single segment across the same valley, given as a scan in a cloud body. Such an input is
  // reported as curves, with no input type of its own.
  SetInputs({ScanInput({{10, -8, 0}, {10, 8, 0}})});
  ASSERT_EQ(Build(0x40), S_OK) << Message();
  ASSERT_EQ(Catchments().size(), 1u);
  EXPECT_EQ(InputType(Catchments()[0]), ContributionInput_Curves);
}

TEST_F(VOQTrnWatershedCatchmentTest, InputsThatGiveNothingOrEndTheWalk) {
  // Two outcomes are told apart: an input that misses the terrain is passed over, while an
  // unsupported one stops the walk. In the fourth case the last point is a good one, yet the count
  // stays at 1 because the walk never reaches it.
  struct Case {
    const char* why;
    std::vector<VOQISpecObject_var> inputs;
    std::size_t catchments;
  } cases[] = {
      {"no input", {}, 0},
      {"a curve leaving the terrain's box in z", {CurveInput({{10, -8, 0}, {10, 8, 100}})}, 0},
      {"a curve off the terrain", {CurveInput({{400, 0, 0}, {410, 0, 0}})}, 0},
      {"an unsupported input second ends the walk",
       {PointInput(20.3, 4.6, 0), SurfaceInput(), PointInput(-5.2, 3.1, 0)},
       1},
      {"a feature without body ends it too", {PointInput(20.3, 4.6, 0), Make("TrnSurface", "VeltrixPhase2.feat")}, 1},
  };
  for (const Case& c : cases) {
    SetInputs(c.inputs);
    // Stopping the walk early is not an error: the build succeeds and keeps the catchments made so
    // far.
    ASSERT_EQ(Build(0x40), S_OK) << c.why << ": " << Message();
    EXPECT_EQ(Catchments().size(), c.catchments) << c.why;
    // The size is checked first so that a short list gives a failed comparison and not a read past
    // its end. Entry 0 is the message before the water drops.
    EXPECT_EQ(Told().size() >= 2 ? Told()[1] : "", "done 10") << c.why;
  }
}

TEST_F(VOQTrnWatershedCatchmentTest, AnAttributeThePolygonRefusesEndsTheBuildAtOnce) {
  SetInputs({PointInput(20.3, 4.6, 0), PointInput(-5.2, 3.1, 0)});
  // Armed only after the inputs are made, so that the refusal strikes in the build and not while
  // they are created.
  VOQFaultPoints::Arm("VOQGeometry::PutAttribute");
  // EXPECT and not ASSERT: an ASSERT that failed would leave the test before DisarmAll, and the
  // fault point would stay armed for later tests.
  EXPECT_EQ(Build(0x40), S_OK);
  VOQFaultPoints::DisarmAll();
  ASSERT_NE(Built(), nullptr);
  EXPECT_EQ(Message(), "");
  // The second point gives nothing either, so the build stopped at the first refusal. It still
  // returns S_OK without a message, and the missing "done 10" is what sets it apart from a walk
  // that merely ended early.
  EXPECT_TRUE(Catchments().empty());
  EXPECT_TRUE(Told().empty()) << "no notification";
}

}  // namespace
