// The excavation feature: its accessors and parameters, its input filter and its build,
// reached through the interfaces of a "CldExcavation" feature of a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "../../platform/CloudOperators/VOQCldOperFixture.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIAttrBehavior.h"
#include "VOQIBuild.h"
#include "VOQICLDGeom.h"
#include "VOQICldExcavation.h"
#include "VOQIMfMonoDimResult.h"
#include "VOQIParmAsStored.h"
#include "VOQIZvrParmFactory.h"
#include "VOQModuleLoader.h"
#include "VOQSpecObjectImpl.h"

namespace {

// The 100 mm square (50,50)-(150,150) at z 100.
const std::vector<VOQMathPoint> kSquare = {{50, 50, 100}, {150, 50, 100}, {150, 150, 100}, {50, 150, 100}};

// Each test gets a new document with one "CldExcavation" feature in it. feature_, excavation_ and
// access_ are three interfaces of that same object, so a value set through one can be checked
// through another.
class VOQCldExcavationTest : public VOQCldOperFixture {
 protected:
  void SetUp() override {
    // The host loads the module, whose classes then extend the feature.
    static VOQModuleLoader module(VOQ_MODULE_PATH);
    // The loader is static, so the module is loaded by the first test and later tests find it
    // already loaded. Without it the feature would lack the classes that answer the interface
    // queries below.
    ASSERT_TRUE(module.IsLoaded() || module.Load()) << module.Error();
    VOQCldOperFixture::SetUp();
    document_ = VOQDocument::Create();
    // The factory comes from the base fixture, which is why the base SetUp runs first. Builds of
    // the feature place their geometry in it, and the tests count its geometries.
    document_->SetGeometricFactory(factory_.get());
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "CldExcavation",
                                                           "CloudEditor.feat");
    excavation_ = feature_;
    ASSERT_TRUE(excavation_);
    access_ = feature_;
  }
  // Faults are disarmed first, so that one left armed by a test that stopped early cannot strike
  // the clean-up or the next test. The interface references are then dropped while the document
  // that holds the feature still exists.
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    access_ = nullptr;
    excavation_ = nullptr;
    feature_ = nullptr;
    document_->Release();
  }

  // A feature of the document whose result is `body` (none for null).
  VOQISpecObject_var Input(VOQBaseUnknown* body) {
    VOQISpecObject_var input;
    input.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
    document_->GetFeatContainer()->Adopt(input);
    if (body) input->SetResult(body);
    return input;
  }

  // The plain "Height" or "Slope" attribute, read past the feature's interface.
  double Plain(const char* name) {
    // Going through the attribute manager shows what is stored under the name even when a
    // parameter has taken over the value, which GetHeight and GetSlope would not reveal.
    VOQISpecAttrKey_var key;
    key.Attach(access_->GetAttrKey(name));
    // NAN equals nothing, so a failed read cannot pass a comparison in the caller by accident.
    double value = NAN;
    EXPECT_EQ(VOQCldFeatAttrManager::GetDouble(access_, key, value), S_OK);
    return value;
  }

  // Sets every input of the feature: the cloud body, the square curve, height 10, slope 2.
  void Inputs(VOQCldBody* cloud) {
    // The ASSERT macros need a void function, and a failure here returns from Inputs alone: the
    // calling test is marked as failed but goes on.
    ASSERT_EQ(excavation_->SetCloud(Input(cloud)), S_OK);
    ASSERT_EQ(excavation_->SetCurve(Input(Curve(kSquare))), S_OK);
    ASSERT_EQ(excavation_->SetHeight(10.0), S_OK);
    ASSERT_EQ(excavation_->SetSlope(2.0), S_OK);
  }

  HRESULT Build() {
    // The interface is queried anew for every build, and a missing one is reported and turned into
    // E_FAIL, since an ASSERT cannot be used in a function that returns a value.
    VOQIBuild_var build = feature_;
    EXPECT_TRUE(build);
    return build ? build->Build() : E_FAIL;
  }
  // The cells of the result, added to it.
  std::vector<VOQCldCell*> ResultCells() {
    // Without a result body the list stays empty, so the failure tests can check for "no result"
    // in the same way as the others read their cells.
    std::vector<VOQCldCell*> out;
    if (VOQCldBody* result = VOQCldGenServices::GetCldBody(feature_)) {
      VOQListPtrVOQCldCell cells;
      result->GetAllCells(cells, VOQCldCell::TypeCode, 1);
      out.assign(cells.begin(), cells.end());
    }
    return out;
  }
  // Expected messages are composed from the error code by the message manager, so the tests depend
  // on the code and not on the wording of the text.
  static VOQUnicodeString Common(VOQCldResErrorEnums::ErrorCode code) {
    return VOQCldFtrMsgManager("VOQCldExcavationCmd").BuildCommonMessage(code);
  }

  VOQDocument* document_ = nullptr;
  // These smart pointers keep the feature referenced, so TearDown must clear them before it
  // releases document_, a plain pointer that has to be released by hand.
  VOQISpecObject_var feature_;
  VOQICldExcavation_var excavation_;
  VOQISpecAttrAccess_var access_;
};

TEST_F(VOQCldExcavationTest, HeightAndSlopeUseThePlainValuesUntilTheParametersAreMade) {
  VOQIZvrParm_var parm;
  // A feature starts without parameters: asking for one fails, while GetHeight still answers from
  // the plain attribute.
  EXPECT_EQ(excavation_->GetHeightParm(parm), E_FAIL);
  EXPECT_EQ(excavation_->GetSlopeParm(parm), E_FAIL);
  double height = 0, slope = 0;
  ASSERT_EQ(excavation_->GetHeight(height), S_OK);
  EXPECT_EQ(height, 10.0) << "the catalog's initial value";
  ASSERT_EQ(excavation_->SetHeight(12.0), S_OK);
  ASSERT_EQ(excavation_->SetSlope(1.5), S_OK);
  EXPECT_EQ(Plain("Height"), 12.0);
  EXPECT_EQ(Plain("Slope"), 1.5);

  // The new parameters start from their own defaults, 10 and 1, and do not take over the 12 and
  // 1.5 just written to the plain attributes.
  ASSERT_EQ(excavation_->CreateParameters(), S_OK);
  // The getters are wrapped in functions so that height and slope go through the same checks with
  // their own type, default, range and step.
  struct Case {
    const char* what;
    std::function<HRESULT(VOQIZvrParm_var&)> get;
    VOQZvr::ParmType type;
    const char* title;
    double value, lower, upper, step;
  } cases[] = {
      {"height", [&](VOQIZvrParm_var& p) { return excavation_->GetHeightParm(p); }, VOQZvr::Length, "Height", 10.0,
       -1000.0, 1000.0, 0.1},
      {"slope", [&](VOQIZvrParm_var& p) { return excavation_->GetSlopeParm(p); }, VOQZvr::Real, "Slope", 1.0, 0.0, 10.0,
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VOQIZvrParm_var p;
    ASSERT_EQ(c.get(p), S_OK);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetParmType(), c.type);
    EXPECT_EQ(p->GetTitle(), VOQUnicodeString(c.title));
    VOQIParmAsStored_var stored = p.get();
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->ValueStored(), c.value);
    VOQIZvrParmManipulator_var manipulator = p->GetManipulator();
    ASSERT_TRUE(manipulator);
    double lower = 0, upper = 0, step = 0;
    int lowerFlag = 0, upperFlag = 0;
    ASSERT_EQ(manipulator->GetRange(lower, lowerFlag, upper, upperFlag), S_OK);
    ASSERT_EQ(manipulator->GetStep(step), S_OK);
    EXPECT_DOUBLE_EQ(lower, c.lower);
    EXPECT_DOUBLE_EQ(upper, c.upper);
    EXPECT_DOUBLE_EQ(step, c.step);
    // Starting from -1, which is neither expected value, shows that GetOptions really wrote both
    // numbers.
    int option1 = -1, option2 = -1;
    p->GetOptions(option1, option2);
    EXPECT_EQ(option1, 4);
    EXPECT_EQ(option2, 0);
  }

  // From now on the parameters hold the values; the plain attributes stay as they were.
  ASSERT_EQ(excavation_->GetHeight(height), S_OK);
  ASSERT_EQ(excavation_->GetSlope(slope), S_OK);
  EXPECT_DOUBLE_EQ(height, 10.0);
  EXPECT_DOUBLE_EQ(slope, 1.0);
  // The setters now write to the parameters: 25 and 3 are read back, while the plain attributes
  // keep 12 and 1.5.
  ASSERT_EQ(excavation_->SetHeight(25.0), S_OK);
  ASSERT_EQ(excavation_->SetSlope(3.0), S_OK);
  ASSERT_EQ(excavation_->GetHeight(height), S_OK);
  ASSERT_EQ(excavation_->GetSlope(slope), S_OK);
  EXPECT_DOUBLE_EQ(height, 25.0);
  EXPECT_DOUBLE_EQ(slope, 3.0);
  EXPECT_EQ(Plain("Height"), 12.0);
  EXPECT_EQ(Plain("Slope"), 1.5);
}

TEST_F(VOQCldExcavationTest, TheHeightParameterGrowsWithTheModelScale) {
  // The scale is set before the parameters are made, because their value, range and step are fixed
  // at that point. With scale 10 the height's 10 becomes 100, its limits of 1000 become 10000 and
  // its step of 0.1 becomes 1.
  ASSERT_EQ(VOQCldToleranceInitValue::SetScale(feature_, 10.0), S_OK);
  ASSERT_EQ(excavation_->CreateParameters(), S_OK);
  VOQIZvrParm_var parm;
  ASSERT_EQ(excavation_->GetHeightParm(parm), S_OK);
  VOQIParmAsStored_var stored = parm.get();
  EXPECT_DOUBLE_EQ(stored->ValueStored(), 100.0);
  double lower = 0, upper = 0, step = 0;
  int flag = 0;
  parm->GetManipulator()->GetRange(lower, flag, upper, flag);
  parm->GetManipulator()->GetStep(step);
  EXPECT_DOUBLE_EQ(lower, -10000.0);
  EXPECT_DOUBLE_EQ(upper, 10000.0);
  EXPECT_DOUBLE_EQ(step, 1.0);
  ASSERT_EQ(excavation_->GetSlopeParm(parm), S_OK);
  VOQIParmAsStored_var slope = parm.get();
  EXPECT_DOUBLE_EQ(slope->ValueStored(), 1.0) << "the slope is not scaled";
}

TEST_F(VOQCldExcavationTest, AParameterWithoutStoredValueFailsAndLeavesThePlainValueAlone) {
  VOQIZvrParmFactory_var parms = document_->GetFeatContainer();
  ASSERT_TRUE(parms);
  // SetHeightParm and SetSlopeParm accept parameters made elsewhere, with names and values of
  // their own, so CreateParameters is not needed here.
  VOQIZvrParm_var height = parms->CreateLength("H", 0.005), slope = parms->CreateReal("S", 4.0);
  ASSERT_EQ(excavation_->SetHeightParm(height), S_OK);
  ASSERT_EQ(excavation_->SetSlopeParm(slope), S_OK);
  // The parameters stay attached but no longer offer their stored value. The accessors must then
  // fail, since falling back on the plain attribute would give a value that the parameter does not
  // hold.
  height->HideInterface(VOQIParmAsStored::ClassId());
  slope->HideInterface(VOQIParmAsStored::ClassId());

  // The marker -1 is no value of either attribute, so finding it unchanged proves that the failed
  // getters did not write to their output.
  double value = -1.0;
  EXPECT_EQ(excavation_->GetHeight(value), E_FAIL);
  EXPECT_EQ(excavation_->SetHeight(3.0), E_FAIL);
  EXPECT_EQ(excavation_->GetSlope(value), E_FAIL);
  EXPECT_EQ(excavation_->SetSlope(3.0), E_FAIL);
  EXPECT_EQ(value, -1.0);
  // The refused 3.0 must not end up in the plain attributes either; they still hold their initial
  // values.
  EXPECT_EQ(Plain("Height"), 10.0);
  EXPECT_EQ(Plain("Slope"), 1.0);
  VOQIZvrParm_var read;
  ASSERT_EQ(excavation_->GetHeightParm(read), S_OK);
  // Only access to the value is lost: the feature still hands out the very same parameter object.
  EXPECT_TRUE(read == height);
}

TEST_F(VOQCldExcavationTest, CreateParametersNeedsTheContainersParameterFactory) {
  // Hiding the interface makes the query for the factory fail, although the container itself is
  // still there.
  document_->GetFeatContainer()->HideInterface(VOQIZvrParmFactory::ClassId());
  EXPECT_EQ(excavation_->CreateParameters(), E_FAIL);
  document_->GetFeatContainer()->ShowInterface(VOQIZvrParmFactory::ClassId());
  VOQIZvrParm_var parm;
  EXPECT_EQ(excavation_->GetHeightParm(parm), E_FAIL) << "nothing was made";

  // A parameter that cannot be made is not stored; the operation still succeeds.
  VOQFaultPoints::Arm("VOQIZvrParmFactory::Create");
  // The armed fault hits one creation, the first. The height is made first, so it is the one
  // missing below, while the slope parameter is made and stored.
  EXPECT_EQ(excavation_->CreateParameters(), S_OK);
  VOQFaultPoints::DisarmAll();
  EXPECT_EQ(excavation_->GetHeightParm(parm), E_FAIL);
  EXPECT_EQ(excavation_->GetSlopeParm(parm), S_OK);
}

TEST_F(VOQCldExcavationTest, TheAccessorsReadWhatWasWritten) {
  // Both inputs are compared by identity below, as the getters must return the same objects and
  // not equivalent ones.
  VOQISpecObject_var cloud = Input(Body()), curve = Input(Curve(kSquare)), read;
  ASSERT_EQ(excavation_->SetCloud(cloud), S_OK);
  ASSERT_EQ(excavation_->SetCurve(curve), S_OK);
  ASSERT_EQ(excavation_->GetCloud(read), S_OK);
  EXPECT_TRUE(read == cloud);
  ASSERT_EQ(excavation_->GetCurve(read), S_OK);
  EXPECT_TRUE(read == curve);

  double tolerance = 0;
  int mode = -1;
  ASSERT_EQ(excavation_->GetTolerance(tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.1) << "the catalog's initial value";
  ASSERT_EQ(excavation_->SetTolerance(0.25), S_OK);
  ASSERT_EQ(excavation_->SetEvaluationMode(1), S_OK);
  ASSERT_EQ(excavation_->GetTolerance(tolerance), S_OK);
  ASSERT_EQ(excavation_->GetEvaluationMode(mode), S_OK);
  EXPECT_EQ(tolerance, 0.25);
  EXPECT_EQ(mode, 1);

  // The fault makes the manager's read fail, and the accessor passes that status on. The variable
  // keeps the 0.25 of the read before.
  VOQFaultPoints::Arm("VOQCldFeatAttrManager::GetDouble");
  EXPECT_EQ(excavation_->GetTolerance(tolerance), E_FAIL) << "the manager's status";
  EXPECT_EQ(tolerance, 0.25);
}

TEST_F(VOQCldExcavationTest, CloudAcceptsCloudGeometryAndCurveOneDimensionalResults) {
  VOQIAttrBehavior_var behavior = feature_;
  ASSERT_TRUE(behavior);
  // "Height" and the empty name stand for attributes without a restriction.
  struct Case {
    const char* name;
    const IID* accepted;  // null: no restriction
  } cases[] = {{"Cloud", &IID_VOQICLDGeom}, {"Curve", &IID_VOQIMfMonoDimResult}, {"Height", nullptr}, {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VOQUnicodeString name(c.name);
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(behavior->GetAttributeFilter(&name, &filter), S_OK);
    // A name without a restriction also gets a list, an empty one. The caller owns the list in
    // both cases and frees it with VOQDeleteAttributeFilter.
    ASSERT_NE(filter, nullptr);
    if (c.accepted) {
      ASSERT_EQ(filter->Size(), 1);
      // The filter is a list of lists, both counted from 1. The inner entries are untyped pointers
      // to interface identifiers, hence the cast before the comparison.
      ASSERT_EQ((*filter)[1]->Size(), 1);
      EXPECT_EQ(*static_cast<const IID*>((*(*filter)[1])[1]), *c.accepted);
    } else {
      EXPECT_EQ(filter->Size(), 0);
    }
    VOQDeleteAttributeFilter(filter);
  }
  const VOQUnicodeString cloud("Cloud");
  VOQListPtrVOQListPV* filter = nullptr;
  // Both the name and the place for the result are required, and leaving out either one is an
  // error, not a crash.
  EXPECT_EQ(behavior->GetAttributeFilter(nullptr, &filter), E_FAIL);
  EXPECT_EQ(behavior->GetAttributeFilter(&cloud, nullptr), E_FAIL);
}

TEST_F(VOQCldExcavationTest, PointsInsideGoToTheBottomFarPointsStayAndTheSlopePointsLieOnIt) {
  // A 21 x 21 grid of points 10 mm apart over (0,0)-(200,200), at z 100.
  VOQCldBody* terrain = Body();
  // The points run row by row with x fastest, 441 in all. The spacing of 10 puts points exactly on
  // the border of the square and on the outer end of the slope.
  std::vector<VOQMathPoint> grid;
  for (int j = 0; j <= 20; ++j)
    for (int i = 0; i <= 20; ++i) grid.push_back({10.0 * i, 10.0 * j, 100.0});
  Cloud(terrain, grid);
  // Making the parameters before Inputs sends height 10 and slope 2 into them, so this build works
  // from parameters. The other builds in these tests use the plain attributes.
  ASSERT_EQ(excavation_->CreateParameters(), S_OK);
  Inputs(terrain);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().str();
  const std::vector<VOQCldCell*> cells = ResultCells();
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_EQ(cells[0]->GetCellType(), VOQCldCloud::TypeCode);
  EXPECT_NE(cells[0]->GetBody(), terrain) << "the terrain's own body is excavated into a new one";
  auto* moved = static_cast<VOQCldUniCell*>(cells[0]);
  // No point may be lost or added: the excavation only changes altitudes.
  ASSERT_EQ(moved->GetNbPoints(0), static_cast<int>(grid.size()));
  int inside = 0, onSlope = 0, unchanged = 0;
  for (int k = 1; k <= moved->GetNbPoints(0); ++k) {
    VOQMathPoint p;
    moved->GetPoint(k, p);
    const double x = p.GetX(), y = p.GetY();
    // The horizontal distance from the point to the square, 0 inside and on its border. Each max
    // gives the overshoot along one axis: (40,100) gives 10 and an expected z of 95, while (40,40)
    // gives hypot(10,10), about 14.14, and z 97.07.
    const double d = std::hypot(std::max({50.0 - x, 0.0, x - 150.0}), std::max({50.0 - y, 0.0, y - 150.0}));
    // Bottom at 100 - 10; the sides rise 1 mm for every 2 mm out.
    const double expected = std::min(100.0, 90.0 + d / 2.0);
    EXPECT_NEAR(p.GetZ(), expected, 1e-9) << x << ", " << y;
    // The comparisons count as 0 or 1. The slope meets the terrain at distance 20, where 90 + 20 /
    // 2 is 100 again, so points from there on are unchanged.
    inside += d == 0.0;
    onSlope += d > 0.0 && d < 20.0;
    unchanged += d >= 20.0;
  }
  // From 50 to 150 in steps of 10 there are 11 positions on each axis, border included, so 121
  // points reach the bottom.
  EXPECT_EQ(inside, 11 * 11);
  // These two counts guard the test itself: the comparison in the loop would prove little if the
  // grid had no point on the slope or beyond it.
  EXPECT_GT(onSlope, 0);
  EXPECT_GT(unchanged, 0);
  // The input is read again after the build, which shows that the altitudes were changed in a
  // copy.
  VOQListPtrVOQCldCell input;
  terrain->GetAllCells(input, VOQCldCloud::TypeCode, 1);
  for (int k = 1; k <= static_cast<int>(grid.size()); ++k) {
    VOQMathPoint p;
    static_cast<VOQCldUniCell*>(input[1])->GetPoint(k, p);
    ASSERT_EQ(p.GetZ(), 100.0) << "the terrain stays untouched";
  }
}

TEST_F(VOQCldExcavationTest, ScansThatChainIntoOneSetAreExcavatedAsOneNewSetOfPoints) {
  // Three pieces of one profile across the square, the middle one drawn backwards.
  VOQCldBody* profile = Body();
  Scan(profile, {{0, 100, 100}, {100, 100, 100}});
  // This piece runs from 200 to 100, so it joins its neighbours at (100,100) and (200,100) only
  // after being reversed.
  Scan(profile, {{200, 100, 100}, {100, 100, 100}});
  Scan(profile, {{200, 100, 100}, {300, 100, 100}});
  Inputs(profile);
  // Counted after Inputs, so that the difference below comes from the build alone.
  const int before = factory_->GetNbGeometries();

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().str();
  const std::vector<VOQCldCell*> cells = ResultCells();
  ASSERT_EQ(cells.size(), 1u) << "one set of points, not the three scans";
  ASSERT_EQ(cells[0]->GetCellType(), VOQCldCloud::TypeCode);
  auto* moved = static_cast<VOQCldUniCell*>(cells[0]);
  // Plain vectors of doubles can be compared as a whole, which checks the number and order of the
  // points as well as their coordinates.
  std::vector<std::vector<double>> points;
  for (int k = 1; k <= moved->GetNbPoints(0); ++k) {
    double xyz[3];
    moved->GetPoint(k, xyz);
    points.push_back({xyz[0], xyz[1], xyz[2]});
  }
  // The six scan points become four because each shared end is kept once, and x rises steadily
  // because the middle piece was turned round. Only (100,100) lies in the square and drops to 90;
  // at x 200 the distance is 50, and 90 + 25 would exceed the terrain, so 100 stays.
  EXPECT_EQ(points, (std::vector<std::vector<double>>{{0, 100, 100}, {100, 100, 90}, {200, 100, 100}, {300, 100, 100}}));
  EXPECT_EQ(factory_->GetNbGeometries(), before + 1) << "the result only: the chained set's body was removed";
}

TEST_F(VOQCldExcavationTest, ACloudThatIsNoSinglePointSetGivesCode13WithoutRunningTheOperator) {
  // No end of these three scans coincides with an end of another, so they cannot be chained into
  // one set. The second body has a single set, but without points.
  VOQCldBody* apart = Body();
  Scan(apart, {{0, 0, 100}, {10, 0, 100}});
  Scan(apart, {{50, 0, 100}, {60, 0, 100}});
  Scan(apart, {{0, 50, 100}, {0, 60, 100}});
  VOQCldBody* empty = Body();
  Cloud(empty, {});
  for (VOQCldBody* cloud : {apart, empty}) {
    Inputs(cloud);
    // An unchanged count shows that the build gave up without leaving a temporary or partial body
    // in the factory.
    const int before = factory_->GetNbGeometries();
    EXPECT_EQ(Build(), E_FAIL);
    EXPECT_EQ(feature_->GetBuildMessage(), Common(VOQCldResErrorEnums::ComputationFailed));
    EXPECT_TRUE(ResultCells().empty());
    EXPECT_EQ(factory_->GetNbGeometries(), before) << "no body was made";
  }
}

TEST_F(VOQCldExcavationTest, OtherFailuresGiveNoBodyAndNoMessageOfTheirOwn) {
  VOQCldBody* terrain = Body();
  // One point in the middle of the square is enough for a successful build, so each failure below
  // is due to its own case.
  Cloud(terrain, {{100, 100, 100}});
  // The last number passed to Arm selects which call fails, so the cases rely on the order in
  // which the build reads its inputs: cloud then curve, and height, slope, then tolerance.
  // Changing that order in the build would make a case test another input than its text says.
  struct Case {
    const char* why;
    std::function<void()> setUp;
  } cases[] = {
      {"no excavation interface", [&] { feature_->HideInterface(VOQICldExcavation::ClassId()); }},
      {"the cloud cannot be read", [&] { VOQFaultPoints::Arm("VOQCivilFtrAttrManager::GetSpecObject"); }},
      {"the curve cannot be read", [&] { VOQFaultPoints::Arm("VOQCivilFtrAttrManager::GetSpecObject", 1, 2); }},
      {"the height cannot be read", [&] { VOQFaultPoints::Arm("VOQCldFeatAttrManager::GetDouble"); }},
      {"the slope cannot be read", [&] { VOQFaultPoints::Arm("VOQCldFeatAttrManager::GetDouble", 1, 2); }},
      {"the tolerance cannot be read", [&] { VOQFaultPoints::Arm("VOQCldFeatAttrManager::GetDouble", 1, 3); }},
      {"the evaluation mode cannot be read", [&] { VOQFaultPoints::Arm("VOQCldFeatAttrManager::GetInteger"); }},
      {"a cloud without body", [&] { excavation_->SetCloud(Input(nullptr)); }},
      {"a curve without body: the operator gives nothing", [&] { excavation_->SetCurve(Input(nullptr)); }},
      {"an open curve: the operator gives nothing",
       [&] { excavation_->SetCurve(Input(Curve(kSquare, false))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes the first case, whose hidden interface would otherwise make all later builds fail for
    // the wrong reason.
    feature_->ShowInterface(VOQICldExcavation::ClassId());
    Inputs(terrain);
    // Runs after Inputs, so that an armed fault strikes the reads of the build and a replaced
    // cloud or curve is not overwritten.
    c.setUp();
    const int before = factory_->GetNbGeometries();
    EXPECT_EQ(Build(), E_FAIL);
    // Disarmed before the outcome is examined, so that a fault still pending cannot disturb these
    // reads or the next case.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(feature_->GetBuildMessage(), Common(VOQCldResErrorEnums::UndefinedError))
        << "the base build's text for a build that said nothing";
    EXPECT_TRUE(ResultCells().empty());
    EXPECT_EQ(factory_->GetNbGeometries(), before);
  }
  // The same inputs build once nothing is in the way.
  feature_->ShowInterface(VOQICldExcavation::ClassId());
  // The inputs are set again because the last case left an open curve in the feature.
  Inputs(terrain);
  EXPECT_EQ(Build(), S_OK);
}

TEST_F(VOQCldExcavationTest, AFeatureOutsideADocumentHasNoFactory) {
  // This container is made on its own and belongs to no document, so the factory given to
  // document_ in SetUp cannot be reached from it.
  VOQIContainer_var loose;
  loose.Attach(VOQFeatContainer::Create("loose"));
  VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(loose, "CldExcavation", "CloudEditor.feat");
  VOQIBuild_var build = feature;
  ASSERT_TRUE(build);
  EXPECT_EQ(build->Build(), E_FAIL);
  EXPECT_EQ(feature->GetBuildMessage(), Common(VOQCldResErrorEnums::UndefinedError));
}

}  // namespace
