// The Z-level map's build: the feature's settings to the contour operator, its results back
// into the feature, the failures with their messages, and a factory that keeps no body of the
// build's but its result.
#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "VOQCldFtrMsgManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQIBuild.h"
#include "VOQZEKOutput.h"
#include "VOQZLevelMapFixture.h"
#include "VOQZLevelMapTerrains.h"

namespace {

// Runs the map's build through the feature's update and compares what it leaves behind with
// figures known for a hill whose summit stands at 20000, 20000, 50000. The helpers make the hill
// as a grid TIN or as a shell of triangles, and Levels sets the altitudes to cut. Each build test
// then counts the factory's geometries before and after, so that a leftover working body shows up.
// Failures are also checked for what they must not touch: the result, the levels and the level
// filter.
class VOQCldFtrZLevelMapBuildTest : public VOQZLevelMapFixture {
 protected:
  // The failures test also calls this by hand after TearDown, so it has to set up a complete new
  // map each time.
  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    ASSERT_EQ(map_->InitParameters(), S_OK);
  }
  // A feature holding the hill of the contour tests as a grid TIN.
  VOQISpecObject_var Hill() {
    VOQISpecObject_var feature = Make();
    feature->SetResult(VOQGridTin(factory_.get(), 40, 1000.0, VOQHill));
    return feature;
  }
  // The same hill as a topological surface.
  VOQISpecObject_var HillSurface() {
    VOQBody* body = VOQBody::Create(factory_.get());
    // Rows are the outer loop because node() below numbers the vertices row by row. Both bounds
    // are inclusive: 40 cells a side need 41 x 41 = 1681 vertices.
    for (int j = 0; j <= 40; ++j)
      for (int i = 0; i <= 40; ++i) body->AddVertex(VOQMathPoint(i * 1000.0, j * 1000.0, VOQHill(i * 1000.0, j * 1000.0)));
    std::vector<int> triangles;
    // Turns grid indices into the 1-based vertex number, assuming vertices are numbered in the
    // order they were added: node(0, 0) is 1, node(40, 0) is 41, node(0, 1) is 42 and node(40, 40)
    // is 1681.
    const auto node = [](int i, int j) { return j * 41 + i + 1; };
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 40; ++i) {
        // The two triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1) and both
        // turn counterclockwise seen from above, so the 3200 triangles of the shell are oriented
        // alike.
        triangles.push_back(body->AddTriangle(node(i, j), node(i + 1, j), node(i + 1, j + 1)));
        triangles.push_back(body->AddTriangle(node(i, j), node(i + 1, j + 1), node(i, j + 1)));
      }
    body->AddShell(triangles);
    VOQISpecObject_var feature = Make();
    feature->SetResult(body);
    return feature;
  }
  // Majors every `step` from `lower` to `upper` and one minor in each gap (by default on the
  // hill: 35000, 40000, 45000 and 37500, 42500).
  void Levels(const VOQISpecObject_var& input, double lower = 35000.0, double upper = 45000.0, double step = 5000.0) {
    SetInputsOnly({input});
    ASSERT_EQ(map_->SetLowerDistance(0.0), S_OK);
    ASSERT_EQ(map_->SetStep(step), S_OK);
    ASSERT_EQ(map_->SetUpperAltitude(upper), S_OK);
    ASSERT_EQ(map_->SetLowerAltitude(lower), S_OK);
    ASSERT_EQ(map_->SetMinorPlaneCount(1), S_OK);
    // The label tolerance of the first test depends on this size: a quarter of 500 is its 125.
    ASSERT_EQ(map_->SetAnnotTextSize(500.0), S_OK);
  }
  HRESULT Build() { return feature_->Update(); }
  std::string Message() const { return feature_->GetBuildMessage().str(); }
  static std::string Spec(int number, VOQCldResErrorEnums::ErrorCode code) {
    // The expected text comes from the same message catalog as the build's, so the tests check
    // which message was chosen and not its wording.
    return VOQCldFtrMsgManager("VOQCldFtrZLevelMap").BuildSpecMessage(number, code).str();
  }
};

TEST_F(VOQCldFtrZLevelMapBuildTest, TheOperatorsResultsGoIntoTheFeature) {
  Levels(Hill());
  // A filter value no level has, so that reading 35000 afterwards proves the build wrote it.
  ASSERT_EQ(map_->SetLevelFilter(-1.0), S_OK);
  // Counted once the hill's own body exists, so the difference is the build's alone.
  const int before = factory_->GetNbGeometries();
  ASSERT_EQ(Build(), S_OK) << Message();
  EXPECT_EQ(Message(), "");

  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature_);
  ASSERT_NE(body, nullptr);
  VOQListPtrVOQCldCell scans;
  body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
  EXPECT_EQ(scans.Size(), 5);
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "the result alone is new";

  VOQRawCollint types;
  VOQRawColldouble levels;
  int majors = 0, minors = 0;
  map_->GetLevelType(types);
  map_->GetLevel(levels);
  map_->GetMajorScansCount(majors);
  map_->GetMinorScansCount(minors);
  // Type 1 marks a major and 2 a minor. Majors come first and each group ascends, so the list as a
  // whole is not sorted by altitude: 37500 stands fourth, after 45000.
  EXPECT_EQ(types, VOQRawCollint({1, 1, 1, 2, 2}));
  EXPECT_EQ(levels, VOQRawColldouble({35000.0, 40000.0, 45000.0, 37500.0, 42500.0}));
  EXPECT_EQ(majors, 3);
  EXPECT_EQ(minors, 2);
  double filter = 0.0;
  map_->GetLevelFilter(filter);
  EXPECT_EQ(filter, 35000.0) << "the lowest level";

  VOQRawColldouble location;
  VOQRawCollint peaks;
  map_->GetPeaksLocation(location);
  map_->GetPeaksType(peaks);
  EXPECT_EQ(peaks, VOQRawCollint({1}));
  EXPECT_EQ(location, VOQRawColldouble({20000.0, 20000.0, 50000.0})) << "the origin lies at height 0";

  VOQRawColldouble x, y, angles;
  VOQRawCollint labelLevels;
  map_->GetAnnotAnchorX(x);
  map_->GetAnnotAnchorY(y);
  map_->GetAnnotAngle(angles);
  map_->GetAnnotLevel(labelLevels);
  // Without at least one label the loop below would check nothing and still pass.
  ASSERT_GT(x.Size(), 0);
  EXPECT_EQ(y.Size(), x.Size());
  EXPECT_EQ(angles.Size(), x.Size());
  ASSERT_EQ(labelLevels.Size(), x.Size());
  // The label lists run in parallel and count from 1. A label's level is an index into the levels
  // list, where the majors hold 1 to 3: a label with index 2 belongs to 40000 and must lie within
  // 175 of that level's radius round the summit.
  for (int k = 1; k <= x.Size(); ++k) {
    ASSERT_GE(labelLevels[k], 1);
    ASSERT_LE(labelLevels[k], 3) << "minor curves get no labels by default";
    // A label sits on its curve, a circle round the hill: within the window's width (a
    // quarter of the text size) and the chords' error.
    EXPECT_NEAR(std::hypot(x[k] - 20000.0, y[k] - 20000.0), VOQHillRadius(levels[labelLevels[k]]), 125.0 + 50.0);
  }
}

TEST_F(VOQCldFtrZLevelMapBuildTest, ASurfaceSmoothedOnThePlatformLeavesOnlyTheResult) {
  Levels(HillSurface());
  ASSERT_EQ(map_->SetScanSmoothing(4), S_OK);
  ASSERT_EQ(map_->SetSmoothingAccuracy(20.0), S_OK);
  const int before = factory_->GetNbGeometries();
  std::ostringstream trace;
  std::ostream* previous = VOQZEKOutput::SetOut(&trace);
  // The result is kept and the trace put back before anything is asserted: a failed ASSERT returns
  // at once and would leave the output pointing to a local stream that no longer exists.
  const HRESULT built = Build();
  VOQZEKOutput::SetOut(previous);
  ASSERT_EQ(built, S_OK) << Message();
  // Shows that the smoother really ran; otherwise the geometry count below would say nothing about
  // its body.
  EXPECT_NE(trace.str().find("RunSmoothing  max deviation = "), std::string::npos) << "the build's configuration";
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "no tessellation, body of the cut or smoother's body stays";
  VOQRawCollint types;
  VOQRawColldouble location;
  map_->GetPeaksType(types);
  map_->GetPeaksLocation(location);
  VOQRawColldouble levels;
  map_->GetLevel(levels);
  EXPECT_EQ(levels.data(), std::vector<double>({35000.0, 40000.0, 45000.0, 37500.0, 42500.0}));
  EXPECT_EQ(types.data(), std::vector<int>({1})) << "the summit, searched on the surface's tessellation";
  // Exact equality is possible because the summit falls on a grid vertex, i = j = 20.
  EXPECT_EQ(location.data(), std::vector<double>({20000.0, 20000.0, 50000.0}));
}

TEST_F(VOQCldFtrZLevelMapBuildTest, FailuresAndTheirMessages) {
  struct Case {
    const char* why;
    // Run inside the loop and not while the table is built, so it acts on the map that belongs to
    // its case.
    std::function<void()> arrange;
    std::string message;
  };
  VOQCldFtrMsgManager messages("VOQCldFtrZLevelMap");
  const Case cases[] = {
      {"the feature does not answer its interface", [this] { feature_->HideInterface(VOQICldZLevelMap::ClassId()); },
       messages.BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature).str()},
      {"no level, GetLevels failing without inputs", [] {}, messages.BuildMessage(3).str()},
      {"no level cuts the inputs (clouds without mesh)",
       [this] { Levels(Input(0, 0, 0, 10000, 10000, 1000), 0.0, 1000.0, 100.0); },
       Spec(1, VOQCldResErrorEnums::UndefinedError)},
      {"a cut that raises",
       [this] {
         // The settings are the ones that build successfully in the first test, so the armed cut
         // is the only cause of this failure.
         Levels(Hill());
         VOQFaultPoints::Arm("VOQCldPolygonPlanarSectionOper::Run");
       },
       Spec(0, VOQCldResErrorEnums::InvalidFeature)},
  };
  // The test framework has already run SetUp for the first case, and it will run TearDown for the
  // last one.
  bool first = true;
  for (const Case& c : cases) {
    // A map of its own for each case.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    c.arrange();
    ASSERT_EQ(map_->SetLevelFilter(-1.0), S_OK);
    // Taken after the arrangement, which may itself create an input body.
    const int before = factory_->GetNbGeometries();
    EXPECT_EQ(Build(), E_FAIL) << c.why;
    EXPECT_EQ(Message(), c.message) << c.why;
    EXPECT_FALSE(feature_->GetResult()) << c.why;
    EXPECT_EQ(factory_->GetNbGeometries(), before) << c.why << ": the operator's bodies are gone";
    // Undoes the hiding done by the first case before the map is read back.
    feature_->ShowInterface(VOQICldZLevelMap::ClassId());
    VOQRawColldouble levels;
    map_->GetLevel(levels);
    EXPECT_EQ(levels.Size(), 0) << c.why << ": nothing written";
    double filter = 0.0;
    map_->GetLevelFilter(filter);
    // The filter still holds the -1 set before the build, so a failed build leaves the earlier
    // value alone.
    EXPECT_EQ(filter, -1.0) << c.why;
  }
}

TEST_F(VOQCldFtrZLevelMapBuildTest, TheBuildIsRegisteredOnTheZLevelMap) {
  VOQIBuild_var build = feature_;
  ASSERT_TRUE(build);
  EXPECT_STREQ(build->IsA(), "VOQCldFtrZLevelMapBuild");
  VOQIBuild_var other = Make();
  // A plain feature may have no build at all or one of another class; the null test comes first so
  // that IsA is not called on an empty handle.
  EXPECT_FALSE(other && std::string(other->IsA()) == "VOQCldFtrZLevelMapBuild");
}

}  // namespace
