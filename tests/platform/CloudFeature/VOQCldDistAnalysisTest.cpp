// The host's distance-analysis data on "TrnDistAnalysis" features, the colour map it shows its
// result with, and the distance services (geometry of features and its kinds, recorded display
// updates).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldCloud.h"
#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"

namespace {

// Each test works on a fresh document and its own geometry factory: Make instantiates features in
// the document, Mesh and Points build bodies on the factory, and Holding joins the two by storing
// a body as a feature's result. The tests then read the analysis, the colour map or the distance
// services against these features.
class VOQCldDistAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
  }
  void TearDown() override {
    // Fault points and recorded display updates are reached through static calls and so outlive
    // the fixture. Both are reset here, or an armed point or a leftover update would change what
    // the next test sees.
    VOQFaultPoints::DisarmAll();
    VOQCldDistServices::ClearVisuUpdates();
    document_->Release();
  }
  VOQISpecObject_var Make(const char* type, const char* catalog) {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  VOQICldDistAnalysis_var Analysis() { return VOQICldDistAnalysis_var(Make("TrnDistAnalysis", "VeltrixPhase2.feat")); }
  VOQICldColorMap_var ColorMap() { return VOQICldColorMap_var(Make("CldColorMap", "VOQCldAnalysis.feat")); }
  // A feature holding `body` as its result.
  VOQISpecObject_var Holding(VOQBaseUnknown* body) {
    VOQISpecObject_var f = Make("TrnElementBase", "VeltrixPhase2.feat");
    f->SetResult(body);
    return f;
  }
  // One triangle in the plane z = 0. The coordinates are packed as x, y, z per point and the
  // triangle indices count from 1, so {1, 2, 3} names the points (0,0,0), (1,0,0) and (0,1,0).
  VOQCldBody* Mesh() {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    const double xyz[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int tri[] = {1, 2, 3};
    polygon->SetPointsAndTriangles(3, xyz, 1, tri);
    body->AddCell(polygon);
    return body;
  }
  // A body whose one cell is a cloud of a single point. It has no triangles, which is what makes
  // it acceptable as a source but not as a target further down.
  VOQCldBody* Points() {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    cloud->AddPoint(1, 2, 3);
    body->AddCell(cloud);
    return body;
  }

  VOQDocument* document_ = nullptr;
  VOQVar<VOQGeoFactoryProtected> factory_;
};

TEST_F(VOQCldDistAnalysisTest, ANewAnalysisHasTheDefaultsOfItsBuild) {
  VOQICldDistAnalysis_var a = Analysis();
  ASSERT_TRUE(a);
  // The list starts with one null entry, so a size of 0 after the call can only come from the
  // getter replacing the content, not from appending nothing to it.
  VOQListValVOQISpecObject_var list{VOQISpecObject_var()};
  EXPECT_EQ(a->GetSources(list), S_OK);
  EXPECT_EQ(list.Size(), 0) << "the output list is replaced";
  // Each start value differs from the default expected for it: normal and ortho start at 0 and
  // must become 1, the ones starting at 7 must become 0, and the doubles start at 0 and must
  // become 0.1 or -1. A getter that returns S_OK without writing would therefore be noticed.
  int normal = 0, ortho = 0, absolute = 7, type = 7, mode = 7;
  double accuracy = 0, sampling = 0, threshold = 0, step = 0;
  EXPECT_EQ(a->GetNormal(normal), S_OK);
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(a->GetParameters(accuracy, sampling, ortho, absolute, threshold), S_OK);
  EXPECT_EQ(accuracy, 0.1);
  EXPECT_EQ(sampling, -1.0);
  EXPECT_EQ(ortho, 1);
  EXPECT_EQ(absolute, 0);
  EXPECT_EQ(threshold, -1.0);
  EXPECT_EQ(a->GetStep(step), S_OK);
  EXPECT_EQ(step, -1.0);
  EXPECT_EQ(a->GetResultTypeSwitch(type), S_OK);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(a->GetAnalysisMode(mode), S_OK);
  EXPECT_EQ(mode, 0);
  // Both outputs start on a real feature, so the false checks below prove that an unset direction
  // or colour map clears the caller's variable.
  VOQISpecObject_var direction = Make("GSMDirection", "VOQGSMShapeDesign.feat"), map = direction;
  EXPECT_EQ(a->GetDirection(direction), S_OK);
  EXPECT_FALSE(direction);
  EXPECT_EQ(a->GetColorMap(map), S_OK);
  EXPECT_FALSE(map);
}

TEST_F(VOQCldDistAnalysisTest, EveryGetterFailsUnderItsFaultPointAndLeavesItsOutputs) {
  VOQICldDistAnalysis_var a = Analysis();
  VOQISpecObject_var zone = Make("TrnElementBase", "VeltrixPhase2.feat");
  // One feature serves as both source and target. The single source matters at the end of the
  // test, where a list of another size is passed in.
  ASSERT_EQ(a->SetSources(VOQListValVOQISpecObject_var{zone}), S_OK);
  ASSERT_EQ(a->SetTargets(VOQListValVOQISpecObject_var{zone}), S_OK);
  // Each row pairs a fault point with a call to the method it is named after. The call is a plain
  // function pointer, so the lambdas can't capture anything and have to reach the analysis through
  // their parameter.
  struct Case {
    const char* point;
    HRESULT (*call)(VOQICldDistAnalysis*);
  };
  const Case cases[] = {
      {"VOQICldDistAnalysis::GetTargets",
       [](VOQICldDistAnalysis* x) { VOQListValVOQISpecObject_var l; return x->GetTargets(l); }},
      {"VOQICldDistAnalysis::GetSources",
       [](VOQICldDistAnalysis* x) { VOQListValVOQISpecObject_var l; return x->GetSources(l); }},
      {"VOQICldDistAnalysis::GetNormal", [](VOQICldDistAnalysis* x) { int n; return x->GetNormal(n); }},
      {"VOQICldDistAnalysis::GetDirection", [](VOQICldDistAnalysis* x) { VOQISpecObject_var d; return x->GetDirection(d); }},
      {"VOQICldDistAnalysis::GetParameters",
       [](VOQICldDistAnalysis* x) { double a, s, t; int o, b; return x->GetParameters(a, s, o, b, t); }},
      {"VOQICldDistAnalysis::GetStep", [](VOQICldDistAnalysis* x) { double s; return x->GetStep(s); }},
      {"VOQICldDistAnalysis::GetResultTypeSwitch", [](VOQICldDistAnalysis* x) { int t; return x->GetResultTypeSwitch(t); }},
      {"VOQICldDistAnalysis::GetColorMap", [](VOQICldDistAnalysis* x) { VOQISpecObject_var m; return x->GetColorMap(m); }},
      {"VOQICldDistAnalysis::SetResult", [](VOQICldDistAnalysis* x) { return x->SetResult(VOQCldDistAnalysisRes()); }},
      {"VOQICldDistAnalysis::SetTessel",
       [](VOQICldDistAnalysis* x) { return x->SetTessel(VOQListValVOQISpecObject_var{}); }},
  };
  // The call must first succeed with nothing armed, so that the E_FAIL after it can be put down to
  // the fault point alone. The guard lives inside the loop body, which keeps one row's fault away
  // from the next. The last two rows are writes, SetResult and SetTessel.
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(a), S_OK) << c.point;
    VOQFaultGuard fail(c.point);
    EXPECT_EQ(c.call(a), E_FAIL) << c.point;
  }
  // Two entries against the one stored source: a read that went through would leave a size of 1, a
  // read that cleared first and then failed would leave 0, and only an untouched list still has 2.
  VOQListValVOQISpecObject_var kept{zone, zone};
  {
    VOQFaultGuard fail("VOQICldDistAnalysis::GetSources");
    ASSERT_EQ(a->GetSources(kept), E_FAIL);
  }
  EXPECT_EQ(kept.Size(), 2) << "a failed read leaves its output as it was";
}

TEST_F(VOQCldDistAnalysisTest, AStoredResultSetsTheRangeOfTheColourMap) {
  VOQICldDistAnalysis_var a = Analysis();
  VOQICldColorMap_var map = ColorMap();
  ASSERT_TRUE(map);
  // The map is attached before the result is stored, because the range is expected to reach it as
  // an effect of SetResult.
  ASSERT_EQ(a->SetColorMap(VOQISpecObject_var(map)), S_OK);
  VOQCldDistAnalysisRes record;
  // The largest distance sits in the middle, so the expected range of -2 to 6 has to come from the
  // minimum and maximum; taking the first and last values would give -2 to 1.
  const double d[] = {-2.0, 6.0, 1.0};
  record.SetFromDistances(d, 3);
  ASSERT_EQ(a->SetResult(record), S_OK);
  VOQCldDistAnalysisRes back;
  ASSERT_EQ(a->GetResult(back), S_OK);
  EXPECT_EQ(back, record);
  double low = 0, high = 0;
  ASSERT_EQ(map->GetRange(low, high), S_OK);
  EXPECT_EQ(low, -2.0);
  EXPECT_EQ(high, 6.0);
  // A default record holds no distances and so has no minimum or maximum to pass on. Storing it
  // still succeeds, and the map keeps the range from the previous record.
  ASSERT_EQ(a->SetResult(VOQCldDistAnalysisRes()), S_OK);
  ASSERT_EQ(map->GetRange(low, high), S_OK);
  EXPECT_EQ(high, 6.0) << "an empty record leaves the range";
}

TEST_F(VOQCldDistAnalysisTest, TheColourMapSpreadsItsLevelsUnlessTheyAreImposed) {
  // Colours and levels are numbered from 1, and a map of n colours has n + 1 levels, the bounds of
  // its intervals. With the initial 3 colours over 0 to 1, level 4 is the upper bound, 1.0.
  VOQICldColorMap_var map = ColorMap();
  // The nines are outside the expected colour, so each of the four components must have been
  // written by GetColor.
  int n = 0, rgba[4] = {9, 9, 9, 9};
  ASSERT_EQ(map->GetNbColors(n), S_OK);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(map->GetColor(2, rgba), S_OK);
  EXPECT_EQ(std::vector<int>(rgba, rgba + 4), (std::vector<int>{0, 255, 0, 0}));
  double level = 0;
  ASSERT_EQ(map->GetLevel(4, level), S_OK);
  EXPECT_EQ(level, 1.0) << "levels over the initial range 0 to 1";

  // The levels are read after Refresh. Three intervals over 0 to 30 put the bounds at 0, 10, 20
  // and 30, so level 2 is 10.
  ASSERT_EQ(map->SetRange(0.0, 30.0), S_OK);
  ASSERT_EQ(map->Refresh(), S_OK);
  ASSERT_EQ(map->GetLevel(2, level), S_OK);
  EXPECT_EQ(level, 10.0) << "three even intervals over 0 to 30";

  // The terrain services' level update: two imposed intervals 0-5-8, the first one green.
  ASSERT_EQ(map->SetNbColors(2), S_OK);
  // The number of colours has already been set to 2, which fixes how many levels can be written.
  // The imposed mode is then switched on, the edit opened with 1, the colour and the three bounds
  // written, and the edit closed with 0 before Refresh.
  ASSERT_EQ(map->SetImposedLevels(1), S_OK);
  ASSERT_EQ(map->SetLevelEdit(1), S_OK);
  const int green[4] = {0, 255, 0, 0};
  ASSERT_EQ(map->SetColor(1, green), S_OK);
  ASSERT_EQ(map->SetLevel(1, 0.0), S_OK);
  ASSERT_EQ(map->SetLevel(2, 5.0), S_OK);
  ASSERT_EQ(map->SetLevel(3, 8.0), S_OK);
  ASSERT_EQ(map->SetLevelEdit(0), S_OK);
  ASSERT_EQ(map->Refresh(), S_OK);
  // The range was last set to 0 to 30, so an even spread over two intervals would put level 2 at
  // 15. Reading 5 means Refresh kept the imposed value.
  ASSERT_EQ(map->GetLevel(2, level), S_OK);
  EXPECT_EQ(level, 5.0) << "imposed levels survive the refresh";
  EXPECT_EQ(map->GetLevel(4, level), E_INVALIDARG) << "two intervals have three levels";
  // With two colours, index 3 is past the end. A map also needs at least one colour, and a range
  // whose low end lies above its high end is refused.
  EXPECT_EQ(map->SetColor(3, green), E_INVALIDARG);
  EXPECT_EQ(map->SetNbColors(0), E_INVALIDARG);
  EXPECT_EQ(map->SetRange(2.0, 1.0), E_INVALIDARG);
  // Here n still holds the 3 read from GetNbColors. The expected 2 matches the two Refresh calls
  // above, so setting the range, the colours or the levels doesn't count as a refresh.
  ASSERT_EQ(map->GetNbRefreshes(n), S_OK);
  EXPECT_EQ(n, 2);

  const int zero[4] = {0, 0, 0, 0};
  ASSERT_EQ(map->SetColorRecord(zero), S_OK);
  // The record starts with ones so that the zeros compared below must have come from the map.
  int record[4] = {1, 1, 1, 1};
  ASSERT_EQ(map->GetColorRecord(record), S_OK);
  EXPECT_EQ(std::vector<int>(record, record + 4), std::vector<int>(4, 0));
}

TEST_F(VOQCldDistAnalysisTest, GeometryListsOfSourcesAndTargets) {
  VOQISpecObject_var mesh = Holding(Mesh()), points = Holding(Points()), empty = Make("TrnElementBase", "VeltrixPhase2.feat");
  // This body has vertices and one triangle but no shell around it, and it is still expected to
  // pass as a target: triangles are what count for that role.
  VOQBody* solid = VOQBody::Create(factory_.get());
  solid->AddVertex(VOQMathPoint(0, 0, 0));
  solid->AddVertex(VOQMathPoint(1, 0, 0));
  solid->AddVertex(VOQMathPoint(0, 1, 0));
  solid->AddTriangle(1, 2, 3);
  VOQISpecObject_var surface = Holding(solid);
  // The role is 0 for sources and 1 for targets. The number appended is checked apart from the
  // result, because a failing call may still deliver geometry: a null entry followed by a mesh
  // gives E_FAIL with one geometry in the list. A caller has to look at the result, not just at
  // the size.
  struct Case {
    const char* why;
    VOQListValVOQISpecObject_var features;
    int role;
    HRESULT expected;
    int appended;
  };
  const Case cases[] = {
      {"sources may be points or meshes", {points, mesh}, 0, S_OK, 2},
      {"targets must hold triangles: a mesh and a surface do", {mesh, surface}, 1, S_OK, 2},
      {"a point cloud is no target; the mesh still comes", {points, mesh}, 1, E_FAIL, 1},
      {"a feature without geometry", {empty}, 0, E_FAIL, 0},
      {"a null entry", {VOQISpecObject_var(), mesh}, 0, E_FAIL, 1},
      {"an empty list", {}, 0, E_FAIL, 0},
  };
  for (const auto& c : cases) {
    // A new list for each row, so that its size is exactly what this one call appended.
    VOQListPtrVOQGeometry geometries;
    EXPECT_EQ(VOQCldDistServices::GetGeomListFromSpecList(c.features, geometries, c.role), c.expected) << c.why;
    EXPECT_EQ(geometries.Size(), c.appended) << c.why;
  }
  VOQListPtrVOQGeometry geometries;
  // The same mesh was accepted as a target in the table, so both the failure and the empty list
  // are due to the fault point.
  VOQFaultGuard fail("VOQCldDistServices::GetGeomListFromSpecList");
  EXPECT_EQ(VOQCldDistServices::GetGeomListFromSpecList({mesh}, geometries, 1), E_FAIL);
  EXPECT_EQ(geometries.Size(), 0);
}

TEST_F(VOQCldDistAnalysisTest, GeometryKindsAreCountedPerFeature) {
  // A triangulated surface (a shell), a volume on a closed cube, a polyline, a point body.
  VOQBody* surface = VOQBody::Create(factory_.get());
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 0), VOQMathPoint(1, 0, 0), VOQMathPoint(0, 1, 0)})
    surface->AddVertex(p);
  // AddTriangle returns the index that AddShell takes in its list, so the triangle must be added
  // before the shell that refers to it.
  surface->AddShell({surface->AddTriangle(1, 2, 3)});
  VOQBody* volume = VOQBody::Create(factory_.get());
  // Corners 1 to 4 run round the bottom face at z = 0 and corners 5 to 8 lie above them at z = 1,
  // so corner n + 4 is directly over corner n.
  const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& p : c) volume->AddVertex({p[0], p[1], p[2]});
  // Two triangles for each of the six faces, with corners numbered from 1. They are wound so that
  // their normals point outwards: {1, 3, 2} faces down and {5, 6, 7} faces up. Keep this winding
  // when changing the table, so that the shell stays consistently oriented.
  const int t[12][3] = {{1, 3, 2}, {1, 4, 3}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                        {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};
  // The volume is built bottom up: the triangle indices are collected for the shell, and the
  // shell's index goes into the lump.
  std::vector<int> triangles;
  for (const auto& tri : t) triangles.push_back(volume->AddTriangle(tri[0], tri[1], tri[2]));
  volume->AddLump({volume->AddShell(triangles)});
  VOQBody* curve = VOQBody::Create(factory_.get());
  curve->AddVertex({0, 0, 0});
  curve->AddVertex({1, 1, 0});
  curve->AddWire({1, 2});
  VOQBody* point = VOQBody::Create(factory_.get());
  point->AddVertex({5, 5, 5});
  // Mesh already put a polygon cell into this body. The cloud added next makes it hold both kinds,
  // so one feature is expected to count once as a cloud and once as a mesh.
  VOQCldBody* both = Mesh();
  VOQCldCloud* cloud = factory_->CreateCldCloud(both);
  cloud->AddPoint(1, 1, 1);
  both->AddCell(cloud);
  const VOQISpecObject_var empty = Make("TrnElementBase", "VeltrixPhase2.feat");

  struct Case {
    const char* why;
    VOQListValVOQISpecObject_var features;
    int clouds, meshes, surfaces;
  };
  const Case cases[] = {
      {"a point cloud", {Holding(Points())}, 1, 0, 0},
      {"a triangle mesh", {Holding(Mesh())}, 0, 1, 0},
      {"a cloud body with both counts in both", {Holding(both)}, 1, 1, 0},
      {"a surface and a volume are tessellated", {Holding(surface), Holding(volume)}, 0, 0, 2},
      {"curves, points, features without geometry and null entries count nowhere",
       {Holding(curve), Holding(point), empty, VOQISpecObject_var()}, 0, 0, 0},
      {"an empty list", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 makes sure that the service sets all three counts, including those that end
    // at 0, instead of adding to what the caller passed.
    int clouds = -1, meshes = -1, surfaces = -1;
    EXPECT_EQ(VOQCldDistServices::GetGeomType(c.features, clouds, meshes, surfaces), S_OK) << c.why;
    EXPECT_EQ(clouds, c.clouds) << c.why;
    EXPECT_EQ(meshes, c.meshes) << c.why;
    EXPECT_EQ(surfaces, c.surfaces) << c.why;
  }
  int clouds = -1, meshes = -1, surfaces = -1;
  VOQFaultGuard fail("VOQCldDistServices::GetGeomType");
  EXPECT_EQ(VOQCldDistServices::GetGeomType({Holding(Mesh())}, clouds, meshes, surfaces), E_FAIL);
  // The counts started at -1, a sum of -3, so a sum of 0 means the failing call reset them. This
  // differs from the analysis getter tested above, which leaves its output alone when it fails.
  EXPECT_EQ(clouds + meshes + surfaces, 0);
}

TEST_F(VOQCldDistAnalysisTest, DisplayUpdatesAreRecordedInOrder) {
  VOQICldDistAnalysis_var a = Analysis();
  VOQCldDistServices::UpdateDistAnalysisVisu(a, 0);
  VOQCldDistServices::UpdateColorMapVisu(a, 1, 1);
  // An update without an analysis must be recorded too, with a null pointer in its entry.
  VOQCldDistServices::UpdateColorMapVisu(nullptr, 0, 1);
  const auto updates = VOQCldDistServices::GetVisuUpdates();
  // The exact count relies on TearDown having cleared the updates of earlier tests, since the
  // record is shared by the whole process.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].operation, "UpdateDistAnalysisVisu");
  EXPECT_EQ(updates[0].analysis, a.get());
  EXPECT_EQ(updates[1].operation, "UpdateColorMapVisu");
  EXPECT_EQ(updates[1].first, 1);
  EXPECT_EQ(updates[1].second, 1);
  EXPECT_EQ(updates[2].analysis, nullptr);
}

TEST_F(VOQCldDistAnalysisTest, TheInteractiveNameIsTheNameTheUserSees) {
  VOQISpecObject_var feature = Make("TrnDistAnalysis", "VeltrixPhase2.feat");
  // The old text must be gone after the call, which shows that the name is replaced and not left
  // over.
  VOQUnicodeString name("stale");
  ASSERT_EQ(VOQCldGenServices::GetCldInteractiveName(feature, name), S_OK);
  EXPECT_EQ(name, feature->GetName());
  feature->SetName("Deviation");
  ASSERT_EQ(VOQCldGenServices::GetCldInteractiveName(feature, name), S_OK);
  EXPECT_EQ(name, VOQUnicodeString("Deviation"));
  // A null feature is a failure that still writes its output: the name held "Deviation" from the
  // call before and must now be empty.
  EXPECT_EQ(VOQCldGenServices::GetCldInteractiveName(nullptr, name), E_FAIL);
  EXPECT_EQ(name, VOQUnicodeString());
}

}  // namespace
