// The terrain-surface build: its refusals with their messages, and the surfaces it makes
// from a hill within tolerances, zones and survey points.
#include <new>
#include <sstream>

#include "VOQCldDistAnalysisRes.h"
#include "VOQCldResTrace.h"
#include "VOQICldDistAnalysis.h"
#include "VOQTerrainSurfaceFixture.h"
#include "VOQTerrainSurfaceInterrupt.h"
#include "VOQTopData.h"
#include "VOQZEKOutput.h"

namespace {
// Builds terrain-surface features from generated meshes, clouds and zones, and checks either the
// message of a refusal or the body that comes out. A test puts its inputs on surface_, then calls
// Build(), which runs the feature's build interface and leaves what it said in message_. Bodies
// are measured against the points of grid_, the mesh made last by Grid(), so a test that makes a
// second grid loses the first as its reference. Text written to the kernel output during a test
// collects in trace_.
class VOQTrnTerrainSurfaceFtrBuildTest : public VOQTerrainSurfaceFixture {
 public:
  void SetUp() override {
    VOQTerrainSurfaceFixture::SetUp();
    // The former stream is kept because trace_ dies with the fixture object, and the output must
    // not point at it afterwards.
    previous_ = VOQZEKOutput::SetOut(&trace_);
  }
  void TearDown() override {
    // Restored before the base class releases the document, so that whatever the release writes no
    // longer goes to trace_.
    VOQZEKOutput::SetOut(previous_);
    VOQTerrainSurfaceFixture::TearDown();
  }
  // A 100 x 100 grid at 1 m of a 20 m hill, with ripples.
  VOQISpecObject_var Hill() {
    // 100 points a side make 10,000 grid points, with x and y from 0 to 99,000 mm.
    return Grid(100, 1000.0, [](double x, double y) {
      // r2 reaches 1 at 30 m from the centre (50000, 45000), where the hill has dropped to
      // 20000/e, about 7,358 mm.
      const double r2 = ((x - 50000.0) * (x - 50000.0) + (y - 45000.0) * (y - 45000.0)) / (30000.0 * 30000.0);
      return 20000.0 * std::exp(-r2) + 300.0 * std::sin(x / 7000.0);
    });
  }
  std::ostringstream trace_;
  std::ostream* previous_ = nullptr;
};
}  // namespace

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, RefusalsLeaveTheirMessageAndNoBody) {
  struct Case {
    const char* why;
    // Takes the fixture as an argument because the table is filled before the loop, while each
    // function runs after the SetUp() of its own case and so acts on the fresh document.
    std::function<void(VOQTrnTerrainSurfaceFtrBuildTest&)> setUp;
    VOQUnicodeString message;
  };
  using T = VOQTrnTerrainSurfaceFtrBuildTest;
  const VOQUnicodeString undefined = Common(VOQCldResErrorEnums::UndefinedError);
  const std::vector<Case> cases = {
      {"an edge shared by three triangles",
       [](T& t) {
         // The edge between points 1 and 2 belongs to all three triangles, one of them rising out
         // of the plane.
         t.SetTerrains(
             {t.Mesh({{0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {5, -10, 0}, {5, 5, 10}}, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}})});
       },
       Text("MeshNMFEdges")},
      {"two fans meeting at a vertex (bow tie)",
       [](T& t) {
         // The triangles have point 1 in common but no edge, so the mesh hangs together at a
         // single vertex.
         t.SetTerrains(
             {t.Mesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {-10, 0, 0}, {-10, -10, 0}}, {{1, 2, 3}, {1, 4, 5}})});
       },
       Text("MeshNMFVertices")},
      {"two islands",
       [](T& t) {
         t.SetTerrains({t.Mesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {50, 0, 0}, {60, 0, 0}, {60, 10, 0}},
                               {{1, 2, 3}, {4, 5, 6}})});
       },
       Text("MeshConnectedZones")},
      {"clouds only", [](T& t) { t.SetTerrains({t.Cloud()}); }, Common(VOQCldResErrorEnums::NoMesh)},
      {"no terrain", [](T&) {}, Common(VOQCldResErrorEnums::NoMesh)},
      {"surface detail 9",
       [](T& t) {
         // The terrain is a valid one, so the detail value is the sole cause of the refusal; 10 is
         // accepted in TheLimitsThemselvesBuild.
         t.SetTerrains({t.Flat()});
         t.surface_->SetSurfaceDetail(9);
       },
       undefined},
      {"surface detail 5001",
       [](T& t) {
         t.SetTerrains({t.Flat()});
         t.surface_->SetSurfaceDetail(5001);
       },
       undefined},
      {"no tolerance parameter",
       [](T& t) {
         t.SetTerrains({t.Flat()});
         t.surface_->SetToleranceParm(nullptr);
       },
       undefined},
      {"overlapping working zones",
       [](T& t) {
         t.SetTerrains({t.Flat()});
         // The zones share the strip from x = 2000 to 2500, over a terrain that spans 0 to 4000
         // mm.
         t.surface_->AddWorkingZone(t.Zone({-1, -1, -1e5}, {2500, 4100, 1e5}));
         t.surface_->AddWorkingZone(t.Zone({2000, -1, -1e5}, {4100, 4100, 1e5}));
       },
       Text("IntersectingWorkingZone")},
      {"a zone off the terrain",
       [](T& t) {
         t.SetTerrains({t.Flat()});
         t.surface_->AddWorkingZone(t.Zone({-1, -1, -1e5}, {2500, 4100, 1e5}));
         // The terrain ends at 4000 mm, so this zone misses it. The first zone does meet it, which
         // shows that one stray zone is enough to refuse the build.
         t.surface_->AddWorkingZone(t.Zone({9000, 9000, -1e5}, {9500, 9500, 1e5}));
       },
       Text("IntersectionWorkingZoneTerrain")},
      {"501 survey points in a cell",
       [](T& t) {
         // 30 x 30 gives 900 points, enough to mark 501; the default grid has just 25.
         t.SetTerrains({t.Flat(30)});
         t.Survey(501);
       },
       Text("TooManySurveyPoints")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The framework calls SetUp() once before the test body and TearDown() once after it. Tearing
    // down first keeps the pairs balanced: the first call ends the framework's set-up, and the
    // last SetUp() is ended by the framework.
    TearDown();  // a fresh document and feature per case
    SetUp();
    c.setUp(*this);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_FALSE(message_.IsNull());
    EXPECT_EQ(message_, c.message);
  }
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, TheLimitsThemselvesBuild) {
  struct Case {
    const char* why;
    std::function<void(VOQTrnTerrainSurfaceFtrBuildTest&)> setUp;
  };
  using T = VOQTrnTerrainSurfaceFtrBuildTest;
  const std::vector<Case> cases = {
      {"surface detail 10", [](T& t) { t.surface_->SetSurfaceDetail(10); }},
      {"surface detail 5000", [](T& t) { t.surface_->SetSurfaceDetail(5000); }},
      {"no surface-detail parameter (1000)", [](T& t) { t.surface_->SetSurfaceDetailParm(nullptr); }},
      {"zones that only touch",
       [](T& t) {
         // Both zones have the plane x = 2500 as a face, so they share a boundary but no volume.
         t.surface_->AddWorkingZone(t.Zone({-1, -1, -1e5}, {2500, 4100, 1e5}));
         t.surface_->AddWorkingZone(t.Zone({2500, -1, -1e5}, {4100, 4100, 1e5}));
       }},
      {"500 survey points", [](T& t) { t.Survey(500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();  // a fresh document and feature per case
    SetUp();
    // Comes before the case's own set-up because Survey() marks the points of grid_, which Flat()
    // has just created.
    SetTerrains({Flat(30)});
    c.setUp(*this);
    EXPECT_NE(Build(), nullptr) << message_.ConvertToChar();
    EXPECT_TRUE(message_.IsNull());
  }
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, AHillStaysWithinTheToleranceWithFarFewerVertices) {
  const VOQISpecObject_var hill = Hill();
  SetTerrains({hill});
  VOQBody* surface = Build();
  ASSERT_NE(surface, nullptr) << message_.ConvertToChar();
  // GridError() is infinite if a grid point is uncovered, so this also checks full coverage. The
  // factor leaves room for rounding on the fixture's 100 mm.
  EXPECT_LE(GridError(surface), 100.0 * (1 + 1e-9));
  EXPECT_LT(surface->GetNbVertices(), 10000 / 10);
  // The newline in the searched text pins the whole number; without it, level 1 would also match
  // 10.
  EXPECT_NE(trace_.str().find("ipTopData -> GetSoftwareConfiguration() : ZEKLevel : 1\n"), std::string::npos);
  EXPECT_NE(trace_.str().find("VOQPGMTopoDebug::GetCompletedLevel : ZEKLevel : 2\n"), std::string::npos);

  // Its deviation analysis measures the same: a maximum within the tolerance.
  ASSERT_EQ(surface_->CreateDeviationAnalysis(), S_OK);
  VOQICldDistAnalysis_var analysis;
  ASSERT_EQ(surface_->GetDeviationAnalysis(analysis), S_OK);
  ASSERT_TRUE(analysis);
  VOQListValVOQISpecObject_var sources, targets;
  sources.Append(hill);
  targets.Append(feature_);
  analysis->SetSources(sources);
  analysis->SetTargets(targets);
  analysis->SetNormal(1);
  VOQISpecObject_var(analysis)->Update();
  VOQCldDistAnalysisRes result;
  ASSERT_EQ(analysis->GetResult(result), S_OK);
  EXPECT_GT(result.GetNbPoints(), 9000);
  // The extremes are signed, so the larger magnitude of the two is the deviation to compare.
  EXPECT_LE(std::max(std::fabs(result.GetMaximum()), std::fabs(result.GetMinimum())), 100.0 * (1 + 1e-6));
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, AFinerHalfZoneGetsMoreVertices) {
  SetTerrains({Hill()});
  // The zone ends halfway between the grid columns at 49000 and 50000, so no grid point lies on
  // the border and each one falls clearly under one of the two tolerances.
  ASSERT_EQ(surface_->AddWorkingZone(Zone({-1000, -1000, -1e6}, {49500, 100000, 1e6})), S_OK);
  ASSERT_EQ(surface_->SetWorkingZoneTolerance(10.0, 1), S_OK);
  surface_->SetOutsideWZStatus(1);
  surface_->SetTolerance(200.0);
  VOQBody* surface = Build();
  ASSERT_NE(surface, nullptr) << message_.ConvertToChar();
  EXPECT_LE(GridError(surface, -1e300, 49500), 10.0 * (1 + 1e-9));
  EXPECT_LE(GridError(surface, 49500, 1e300), 200.0 * (1 + 1e-9));
  // The limits are exclusive: the columns at 49000 and 50000 next to the border are left out,
  // leaving 49 grid columns on either side for a fair comparison.
  EXPECT_GT(VerticesIn(surface, -1, 49000), 2 * VerticesIn(surface, 50000, 1e9));
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, AZoneWithoutClosedBodyDoesNotShiftTheTolerancesAfterIt) {
  // Zone 1 is an open surface (no closed domain) with a fine tolerance; zone 2 covers the
  // whole terrain with a coarse one. Zone 2 must keep its own tolerance.
  SetTerrains({Hill()});
  VOQBody* open = VOQBody::Create(factory_);
  for (const VOQMathPoint& p : {VOQMathPoint{0, 0, 0}, VOQMathPoint{1000, 0, 0}, VOQMathPoint{0, 1000, 0}})
    open->AddVertex(p);
  // A single triangle encloses no volume, yet the zone still takes index 1 in the list.
  open->AddShell({open->AddTriangle(1, 2, 3)});
  ASSERT_EQ(surface_->AddWorkingZone(Input(open)), S_OK);
  ASSERT_EQ(surface_->AddWorkingZone(Zone({-1000, -1000, -1e6}, {100000, 100000, 1e6})), S_OK);
  surface_->SetWorkingZoneTolerance(1.0, 1);
  surface_->SetWorkingZoneTolerance(400.0, 2);
  VOQBody* surface = Build();
  ASSERT_NE(surface, nullptr) << message_.ConvertToChar();
  EXPECT_LE(GridError(surface), 400.0 * (1 + 1e-9));
  // An upper bound alone would also pass for a surface built at 1 mm, or at the feature's own 100
  // mm; the lower bound rules both out.
  EXPECT_GT(GridError(surface), 100.0) << "built at 400 mm, not at zone 1's 1 mm";
}

// Mend: memory running out in the operator, an error that the traps let pass, leaves nothing
// of the build behind: the closed bodies made for the zones leave the factory, and the
// operator and the progress object are freed (the sanitized run's leak check sees them).
TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, MemoryRunningOutLeavesNothingBehind) {
  SetTerrains({Hill()});
  ASSERT_EQ(surface_->AddWorkingZone(Zone({-1000, -1000, -1e6}, {49500, 100000, 1e6})), S_OK);
  surface_->SetOutsideWZStatus(1);
  // Counted after the terrain and zone bodies exist, so a difference can come from the build
  // alone.
  const int before = factory_->GetNbGeometries();
  VOQIBuild_var build(feature_);
  {
    // The guard lives in this inner block, so the fault is gone when Build() runs again below.
    VOQFaultGuard exhausted("VOQSttTerrainSurface::MakeBody");
    EXPECT_THROW(build->Build(), std::bad_alloc);
  }
  EXPECT_EQ(factory_->GetNbGeometries(), before);
  EXPECT_NE(Build(), nullptr) << "the feature builds again";
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, SurveyPointsAreVertices) {
  SetTerrains({Flat(30)});
  Survey(40);
  // 100 m, while the heights stay below 1 m, so the tolerance itself demands no extra vertices.
  surface_->SetTolerance(1e5);
  VOQBody* surface = Build();
  ASSERT_NE(surface, nullptr) << message_.ConvertToChar();
  for (int i = 1; i <= 40; ++i) {
    VOQMathPoint p;
    grid_->GetPoint(i, p);
    bool found = false;
    for (int v = 1; v <= surface->GetNbVertices() && !found; ++v) {
      VOQMathPoint q;
      surface->GetVertex(v, q);
      // An exact match is required: the survey point itself must be a vertex, not one close to it.
      found = q.SquareDistanceTo(p) == 0.0;
    }
    EXPECT_TRUE(found) << "survey point " << i;
  }
  // Room for the 40 marked points and the four corners of the grid.
  EXPECT_LE(surface->GetNbVertices(), 40 + 4);
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, TestModeBuildsAtDetail100) {
  // A rough terrain and a tolerance no surface meets within the budget: the budget shows.
  SetTerrains({Grid(60, 100.0, [](double x, double y) { return 1000.0 * std::sin(x * 0.37 + y * 0.91); })});
  surface_->SetTolerance(0.001);
  surface_->SetSurfaceDetail(5000);
  // Both switches are process-wide, so they are undone right after the build and before the first
  // assertion that could leave the test.
  VOQCldResTrace::SetUVTReplayMode(true);
  setenv("UvtModeForTRN", "", 1);
  VOQBody* surface = Build();
  unsetenv("UvtModeForTRN");
  VOQCldResTrace::SetUVTReplayMode(false);
  ASSERT_NE(surface, nullptr) << message_.ConvertToChar();
  // 3600 points at detail 100 allow 3600 * 100 / 5000 + 1 = 73 vertices, whereas the detail of
  // 5000 set above would allow 3601.
  EXPECT_LE(surface->GetNbVertices(), 3600 * 100 / 5000 + 1);
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, UpdatingTheSurfaceUpdatesItsDeviationAnalysis) {
  const VOQISpecObject_var terrain = Flat(20);
  SetTerrains({terrain});
  ASSERT_EQ(surface_->CreateDeviationAnalysis(), S_OK);
  VOQICldDistAnalysis_var analysis;
  surface_->GetDeviationAnalysis(analysis);
  ASSERT_TRUE(analysis);
  VOQListValVOQISpecObject_var sources, targets;
  sources.Append(terrain);
  targets.Append(feature_);
  analysis->SetSources(sources);
  analysis->SetTargets(targets);
  ASSERT_FALSE(VOQISpecObject_var(analysis)->IsUpToDate());

  // Goes through the feature's Update() rather than Build(), as the analysis is expected to be
  // brought up to date along with it.
  EXPECT_EQ(feature_->Update(), S_OK);
  EXPECT_NE(VOQCldGenServices::GetBody(feature_), nullptr);
  EXPECT_TRUE(VOQISpecObject_var(analysis)->IsUpToDate()) << "the analysis followed the surface";
  VOQCldDistAnalysisRes result;
  analysis->GetResult(result);
  // One result for each of the 20 x 20 terrain points.
  EXPECT_EQ(result.GetNbPoints(), 400);
}

TEST_F(VOQTrnTerrainSurfaceFtrBuildTest, TheUserCanStopTheBuild) {
  SetTerrains({Hill()});
  VOQTerrainSurfaceInterrupt::stop = true;
  VOQBody* stopped = Build();
  // The flag is static and is read by the interrupt function of every terrain surface, so it is
  // cleared before anything is checked.
  VOQTerrainSurfaceInterrupt::stop = false;
  EXPECT_EQ(stopped, nullptr);
  EXPECT_NE(std::string(message_.ConvertToChar()).find("interrupted"), std::string::npos) << message_.ConvertToChar();
  EXPECT_NE(Build(), nullptr) << "and build again later";
}
