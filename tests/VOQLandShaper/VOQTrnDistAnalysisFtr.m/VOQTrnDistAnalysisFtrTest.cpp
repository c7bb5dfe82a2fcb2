// The distance-analysis feature: its working zones, and its build from the feature's data
// to the operator and back, with every failure's message.
//
// Fixture: a document whose geometric factory holds the inputs. The target is the tilted
// plane z = x / 2 over 0 <= x, y <= 100 (two triangles), the source a cloud of points 10 mm
// straight above or below it, so that each lies 20 / sqrt(5) mm from the plane along its
// normal. Inputs are features of a test catalog whose results are these bodies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldDistServices.h"
#include "VOQCldDistanceAttr.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldTopDistAnalysisOper.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIBuild.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"
#include "VOQIGSMDirection.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQLandShaperExport.h"
#include "VOQModuleLoader.h"

namespace {

constexpr const char* kImplSource = "VOQTrnDistAnalysisFtr.m/src/VOQTrnDistAnalysisFtrImpl";
// The plane z = x / 2 has a normal proportional to (-1/2, 0, 1), so a vertical gap of 10 shrinks
// by 2 / sqrt(5) along it: 10 * 0.8944 = 8.944.
const double kAlong = 20.0 / std::sqrt(5.0);

// Inputs of the tests: a feature type that holds a body as its result, and a distance
// analysis type of a foreign catalog that lacks the list of working zones.
using C = VOQFeatureCatalog;
// Both test types share this single string attribute. Neither row declares a list of working
// zones, which the assertion test counts on for the foreign analysis.
const C::Attribute kNoAttribute[] = {{"Comment", tk_string, C::Text("")}};
const C::Type kTestTypes[] = {
    {"DistTestInput", "VOQSpecObject", kNoAttribute, 1},
    {"DistTestForeignAnalysis", "TrnDistAnalysis", kNoAttribute, 1},
};
// A namespace-scope object, so the catalog is registered before the tests run. Its name is the one
// Holding passes to Instanciate.
const C::Registration kTestCatalog{"DistAnalysisTest.feat", kTestTypes, static_cast<int>(std::size(kTestTypes))};

// Counts the recorded assertions that come from the feature's implementation source at exactly
// this line. The callers pass literal numbers, so moving an assertion in that source means
// changing the number in the test too.
int Reports(int line) {
  int n = 0;
  for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == kImplSource && r.line == line;
  return n;
}

// Tests work on one analysis feature seen through several interfaces: the general analysis one,
// the working-zone one and the build. They set data on it, run Build(), then look at the message,
// the result cloud and the settings the operator last received.
class VOQTrnDistAnalysisFtrTest : public ::testing::Test {
 protected:
  // The order matters: the bodies need the factory, and Analysis() wires in plane_ and cloud_, so
  // both must exist before it. The global records are cleared last, so a test counts only what it
  // causes itself.
  void SetUp() override {
    // The program reaches the module through interfaces only; asking its marker keeps the
    // module loaded in the program, as the host has it.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    plane_ = Holding(Plane(), "Plane");
    // The plane is at 25 below the first point and at 10 above the second, so they lie 10 above
    // and 10 below it. Signed distances therefore come out as one positive and one negative value,
    // in this order.
    cloud_ = Holding(Cloud({{50, 50, 35}, {20, 30, 0}}), "Survey");
    analysis_ = Analysis();
    ASSERT_TRUE(analysis_);
    VOQAssertionRecord::Clear();
    VOQCldDistServices::ClearVisuUpdates();
  }
  // Faults are disarmed first, so one left armed by a test that stopped early cannot reach the
  // next. The feature handles are dropped before the document that contains the features, and the
  // global records are emptied after it.
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    analysis_ = nullptr;
    plane_ = cloud_ = nullptr;
    document_->Release();
    VOQAssertionRecord::Clear();
    VOQCldDistServices::ClearVisuUpdates();
  }

  VOQISpecObject_var Instanciate(const char* type, const char* catalog) {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  // The name is significant: the build's messages on role conflicts and open zones quote features
  // by it.
  VOQISpecObject_var Holding(VOQGeometry* body, const char* name) {
    VOQISpecObject_var f = Instanciate("DistTestInput", "DistAnalysisTest.feat");
    f->SetName(name);
    f->SetResult(body);
    return f;
  }
  // An analysis as the terrain factory makes it: a colour map, a direction without
  // components; here with the plane as target and the cloud as source.
  VOQICldDistAnalysis_var Analysis(const char* type = "TrnDistAnalysis", const char* catalog = "VeltrixPhase2.feat") {
    VOQICldDistAnalysis_var a(Instanciate(type, catalog));
    // A failed instantiation comes back as null, which SetUp turns into a test failure before any
    // setter is called.
    if (!a) return a;
    a->SetColorMap(Instanciate("CldColorMap", "VOQCldAnalysis.feat"));
    a->SetDirection(Instanciate("GSMDirection", "VOQGSMShapeDesign.feat"));
    a->SetTargets({plane_});
    a->SetSources({cloud_});
    return a;
  }
  // Queried anew at each call, so it follows analysis_ when a test replaces it with a fresh
  // analysis.
  VOQITrnDistAnalysis_var Zones() { return VOQITrnDistAnalysis_var(analysis_); }
  VOQISpecObject_var Feature() { return VOQISpecObject_var(analysis_); }

  // Corner numbers start at 1. Both triangles run counter-clockwise seen from above, so their
  // normals point upwards and a point above the plane gets a positive signed distance.
  VOQCldBody* Plane() {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    const double xyz[] = {0, 0, 0, 100, 0, 50, 100, 100, 50, 0, 100, 0};
    const int tri[] = {1, 2, 3, 1, 3, 4};
    polygon->SetPointsAndTriangles(4, xyz, 2, tri);
    polygon->Complete();
    body->AddCell(polygon);
    body->Complete();
    return body;
  }
  VOQCldBody* Cloud(const std::vector<std::array<double, 3>>& points) {
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    for (const auto& p : points) cloud->AddPoint(p[0], p[1], p[2]);
    cloud->Complete();
    body->AddCell(cloud);
    body->Complete();
    return body;
  }
  // The box [lo, hi] x [lo, hi] x [-100, 100] as one closed shell, faces turned outwards.
  VOQBody* Box(double lo, double hi, bool closed = true) {
    // Vertices 1 to 4 are the bottom corners and 5 to 8 the top ones in the same order. The height
    // range of -100 to 100 takes in the test points that lie within the box in x and y.
    VOQBody* body = VOQBody::Create(factory_.get());
    const double c[8][3] = {{lo, lo, -100}, {hi, lo, -100}, {hi, hi, -100}, {lo, hi, -100},
                            {lo, lo, 100},  {hi, lo, 100},  {hi, hi, 100},  {lo, hi, 100}};
    for (const auto& p : c) body->AddVertex({p[0], p[1], p[2]});
    const int faces[12][3] = {{1, 3, 2}, {1, 4, 3}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                              {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};
    std::vector<int> numbers;
    // The two top triangles come last in the table, so stopping at 10 leaves the box open at z =
    // 100. Reordering the faces would change which side is open.
    for (int k = 0; k < (closed ? 12 : 10); ++k) numbers.push_back(body->AddTriangle(faces[k][0], faces[k][1], faces[k][2]));
    body->AddShell(numbers);
    return body;
  }

  // Runs the feature's build; answers its message.
  VOQUnicodeString Build() {
    // The outcome is judged by the message left on the feature, not by what the build call
    // returns. An empty message means success.
    VOQIBuild_var build(Feature());
    EXPECT_TRUE(build);
    if (build) build->Build();
    return Feature()->GetBuildMessage();
  }
  // The distances of the result cloud, in point order.
  std::vector<double> Distances() {
    // Gives an empty vector when there is no result, when it is not a cloud body, when it does not
    // hold exactly one cloud cell, or when that cell has no distance attribute. Callers check the
    // size before indexing. The cell list counts from 1.
    std::vector<double> d;
    VOQBaseUnknown_var result = Feature()->GetResult();
    auto* body = dynamic_cast<VOQCldBody*>(result.get());
    if (!body) return d;
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldCloud::TypeCode, 1);
    if (cells.Size() != 1) return d;
    auto* attr = dynamic_cast<VOQCldDistanceAttr*>(cells[1]->GetAttribute(&VOQCldDistanceAttr::_UAID));
    return attr ? attr->Values() : d;
  }
  // Takes the expected text from the command's own catalog, so comparing with it checks the
  // message number and its parameters. The wording itself is pinned where a test compares with a
  // literal.
  static VOQUnicodeString Numbered(int n, const VOQUnicodeString* p = nullptr, int count = 0) {
    return VOQCldFtrMsgManager("VOQCldDistAnalysisCmd").BuildMessage(n, p, count);
  }
  // The message that does not tell causes apart: the build leaves it when a read of the analysis's
  // own settings or direction fails.
  static VOQUnicodeString Common() {
    return VOQCldFtrMsgManager("VOQCldDistAnalysisCmd").BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature);
  }

  VOQDocument* document_ = nullptr;
  VOQVar<VOQGeoFactoryProtected> factory_;
  VOQISpecObject_var plane_, cloud_;
  VOQICldDistAnalysis_var analysis_;
};

// Checks by class name that the feature reaches the two implementations, and that merely querying
// them records no assertion.
TEST_F(VOQTrnDistAnalysisFtrTest, TheFeatureAnswersBothAnalysisInterfacesAndItsBuild) {
  VOQITrnDistAnalysis_var zones = Zones();
  ASSERT_TRUE(zones);
  EXPECT_STREQ(zones->IsA(), "VOQTrnDistAnalysisFtrImpl");
  VOQIBuild_var build(Feature());
  ASSERT_TRUE(build);
  EXPECT_STREQ(build->IsA(), "VOQTrnDistAnalysisFtrBuild");
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 0u);
  // Static, so the loader outlives the test body, and a repeated run finds the module loaded and
  // skips Load(). The two symbols are named after the interface followed by the class that
  // implements it.
  static VOQModuleLoader module(VOQ_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded() || module.Load()) << module.Error();
  EXPECT_NE(module.Symbol("CreateBOAVOQIBuildVOQTrnDistAnalysisFtrBuild"), nullptr);
  EXPECT_NE(module.Symbol("CreateBOAVOQITrnDistAnalysisVOQTrnDistAnalysisFtrImpl"), nullptr);
}

// The rows share one analysis and depend on their order: the last is refused only because the row
// before it added the same box.
TEST_F(VOQTrnDistAnalysisFtrTest, AZoneIsAddedOnlyWhenItPlaysNoOtherRole) {
  VOQITrnDistAnalysis_var zones = Zones();
  VOQISpecObject_var box = Holding(Box(20, 40), "Box"), nothing;
  // Raised by hand, without a build, so that a write becomes visible: refusals must leave the flag
  // as it was, and the accepted zone must bring it down to 0.
  Feature()->SetUpToDate(true);
  struct Case {
    const char* why;
    VOQISpecObject_var zone;
    HRESULT expected;
    int count;  // zones afterwards
  };
  const Case cases[] = {
      {"a target is refused", plane_, E_FAIL, 0},
      {"a source is refused", cloud_, E_FAIL, 0},
      {"a null zone is refused", nothing, E_FAIL, 0},
      {"a new zone is appended", box, S_OK, 1},
      {"the same zone twice is refused", box, E_FAIL, 1},
  };
  for (auto c : cases) {
    const int upToDate = Feature()->IsUpToDate();
    EXPECT_EQ(zones->AddWorkingZone(c.zone), c.expected) << c.why;
    VOQListValVOQISpecObject_var list;
    ASSERT_EQ(zones->GetWorkingZones(list), S_OK);
    EXPECT_EQ(list.Size(), c.count) << c.why;
    if (FAILED(c.expected)) {
      EXPECT_EQ(Feature()->IsUpToDate(), upToDate) << c.why << ": nothing written";
    }
  }
  EXPECT_EQ(Feature()->IsUpToDate(), 0) << "the accepted zone was written";
}

// Removal only asks that the feature be in the list, and replacement asks nothing. This is what
// lets other tests set up zone lists that AddWorkingZone would refuse.
TEST_F(VOQTrnDistAnalysisFtrTest, ZonesAreRemovedAndReplacedWithoutChecks) {
  VOQITrnDistAnalysis_var zones = Zones();
  VOQISpecObject_var a = Holding(Box(0, 10), "A"), b = Holding(Box(20, 30), "B");
  ASSERT_EQ(zones->AddWorkingZone(a), S_OK);
  EXPECT_EQ(zones->RemoveWorkingZone(b), E_FAIL) << "not a zone";
  VOQISpecObject_var none;
  EXPECT_EQ(zones->RemoveWorkingZone(none), E_FAIL);
  EXPECT_EQ(zones->RemoveWorkingZone(a), S_OK);
  VOQListValVOQISpecObject_var list{b, plane_, b};
  EXPECT_EQ(zones->SetWorkingZones(list), S_OK) << "duplicates and a target are taken as they are";
  // Starts with a foreign entry, so a read that merely appended would give four zones instead of
  // three.
  VOQListValVOQISpecObject_var back{a};
  ASSERT_EQ(zones->GetWorkingZones(back), S_OK);
  EXPECT_EQ(back, list) << "the output list is emptied first";
}

TEST_F(VOQTrnDistAnalysisFtrTest, WithoutAttributeAccessEveryOperationFails) {
  VOQISpecObject_var feature = Instanciate("TrnDistAnalysis", "VeltrixPhase2.feat");
  // Hidden before the zone interface is queried, so the extension finds no attribute access from
  // the start and never gets as far as looking up its key.
  feature->HideInterface(VOQISpecAttrAccess::ClassId());
  VOQITrnDistAnalysis_var zones(feature);
  ASSERT_TRUE(zones);
  VOQListValVOQISpecObject_var list{plane_};
  EXPECT_EQ(zones->GetWorkingZones(list), E_FAIL);
  EXPECT_EQ(list.Size(), 0) << "emptied even on failure";
  EXPECT_EQ(zones->SetWorkingZones(list), E_FAIL);
  VOQISpecObject_var zone = Holding(Box(0, 10), "Z");
  EXPECT_EQ(zones->AddWorkingZone(zone), E_FAIL);
  EXPECT_EQ(zones->RemoveWorkingZone(zone), E_FAIL);
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 0u) << "no key was looked for";
}

// Two different assertions: one recorded on obtaining the extension, when the type has no zone
// list, and one on adding a zone, when the host feature does not answer the general analysis
// interface.
TEST_F(VOQTrnDistAnalysisFtrTest, AssertionsNameTheMissingKeyAndTheMissingHostAnalysis) {
  VOQITrnDistAnalysis_var foreign(Instanciate("DistTestForeignAnalysis", "DistAnalysisTest.feat"));
  ASSERT_TRUE(foreign) << "a type derived from TrnDistAnalysis gets the extension";
  EXPECT_EQ(Reports(51), 1) << "its type has no list of working zones";
  VOQListValVOQISpecObject_var list;
  EXPECT_EQ(foreign->GetWorkingZones(list), E_FAIL);

  VOQISpecObject_var feature = Instanciate("TrnDistAnalysis", "VeltrixPhase2.feat");
  // Adding a zone has to compare it with the targets and sources, which come from this interface.
  // Without it the answer is E_UNEXPECTED rather than the E_FAIL of a refused zone.
  feature->HideInterface(VOQICldDistAnalysis::ClassId());
  VOQITrnDistAnalysis_var zones(feature);
  VOQISpecObject_var zone = Holding(Box(0, 10), "Z");
  EXPECT_EQ(zones->AddWorkingZone(zone), E_UNEXPECTED);
  EXPECT_EQ(Reports(85), 1);
}

// One row per failure injected into the build: the message it leaves, no result body.
TEST_F(VOQTrnDistAnalysisFtrTest, EachFailureOfTheBuildLeavesItsMessage) {
  struct Case {
    const char* why;
    const char* fault;  // armed for the build, or null
    int normal;         // the analysis's normal switch
    bool zones;         // a closed box zone around the cloud
    int code;           // numbered message, 0 for the common one
    const char* text;   // the catalog's text
  };
  // The rows on the direction switch the normal off, since the direction is used only then. The
  // invalid-direction row needs no fault: Analysis() supplies a direction whose components were
  // never set.
  const Case cases[] = {
      {"the targets cannot be read", "VOQICldDistAnalysis::GetTargets", 1, false, 1,
       "The targets of the distance analysis cannot be read."},
      {"the sources cannot be read", "VOQICldDistAnalysis::GetSources", 1, false, 2,
       "The sources of the distance analysis cannot be read."},
      {"a direction without components is not valid", nullptr, 0, false, 3,
       "The projection direction is not valid: give a direction that is not zero, or measure along the normals."},
      {"the operator refuses the targets", "VOQCldTopDistAnalysisOper::SetListTargets", 1, false, 4,
       "The targets cannot be measured against: each target must be a mesh or a surface that holds triangles."},
      {"the operator refuses the sources", "VOQCldTopDistAnalysisOper::SetListSources", 1, false, 5,
       "The sources cannot be measured: each source must be a cloud, a mesh or a surface."},
      {"the computation fails", "VOQCldTopDistAnalysisOper::Compute", 1, false, 6,
       "The distances could not be computed."},
      {"the computation fails with working zones", "VOQCldTopDistAnalysisOper::Compute", 1, true, 7,
       "The distances could not be computed within the working zones."},
      {"the normal switch cannot be read", "VOQICldDistAnalysis::GetNormal", 1, false, 0, nullptr},
      {"the direction cannot be read", "VOQICldDistAnalysis::GetDirection", 0, false, 0, nullptr},
      {"the parameters cannot be read", "VOQICldDistAnalysis::GetParameters", 1, false, 0, nullptr},
      {"the step cannot be read", "VOQICldDistAnalysis::GetStep", 1, false, 0, nullptr},
      {"the result-type switch cannot be read", "VOQICldDistAnalysis::GetResultTypeSwitch", 1, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    // A fresh analysis per row, so neither a zone nor a normal switch from the previous row
    // carries over.
    analysis_ = Analysis();
    analysis_->SetNormal(c.normal);
    if (c.zones) {
      // The box spans both cloud points, so this row fails through the armed fault and not because
      // the zone is empty. Having a zone is what turns message 6 into message 7.
      VOQISpecObject_var box = Holding(Box(0, 100), "Box");
      ASSERT_EQ(Zones()->AddWorkingZone(box), S_OK) << c.why;
    }
    // Armed only once the analysis is set up and disarmed right after the build, so the fault
    // strikes the build alone and not the calls that prepare or check it.
    if (c.fault) VOQFaultPoints::Arm(c.fault);
    const VOQUnicodeString message = Build();
    VOQFaultPoints::DisarmAll();
    EXPECT_FALSE(Feature()->GetResult()) << c.why;
    if (c.code) {
      EXPECT_EQ(message, Numbered(c.code)) << c.why;
      EXPECT_EQ(message, VOQUnicodeString(c.text)) << c.why << ": the text of the command's catalog";
    } else {
      EXPECT_EQ(message, Common()) << c.why;
    }
  }
}

// The message lists one name per conflict, not per feature. With the plane in all three roles it
// appears twice: once as target and source, once as target and zone; its being both source and
// zone is not counted again.
TEST_F(VOQTrnDistAnalysisFtrTest, RoleConflictsNameEveryFeatureAtFault) {
  VOQISpecObject_var other = Holding(Cloud({{1, 1, 1}}), "Other");
  struct Case {
    const char* why;
    VOQListValVOQISpecObject_var targets, sources, zones;
    const char* names;
  };
  // In the last row Other is target and source, and Survey is source and zone. Other comes first
  // because conflicts of targets are gathered before those of sources.
  const Case cases[] = {
      {"a target that is also a source is named once", {plane_}, {cloud_, plane_}, {}, "Plane"},
      {"a target that is also a zone", {plane_}, {cloud_}, {plane_}, "Plane"},
      {"a source that is also a zone", {plane_}, {cloud_}, {cloud_}, "Survey"},
      {"a target that is a source and a zone is named twice", {plane_}, {plane_}, {plane_}, "Plane, Plane"},
      {"targets first, then sources, in list order", {plane_, other}, {other, cloud_}, {cloud_}, "Other, Survey"},
  };
  for (auto c : cases) {
    analysis_ = Analysis();
    analysis_->SetTargets(c.targets);
    analysis_->SetSources(c.sources);
    // The whole list is set at once because AddWorkingZone would refuse a zone that is already a
    // target or a source, and the conflict could not be created.
    Zones()->SetWorkingZones(c.zones);
    const VOQUnicodeString names(c.names);
    EXPECT_EQ(Build(), Numbered(8, &names, 1)) << c.why;
    // A second build of the unchanged analysis must give the same message, this time compared with
    // the literal text.
    EXPECT_EQ(Build(), VOQUnicodeString("These features play two roles in the analysis (target, source or working zone): " +
                                        std::string(c.names) + ". Give each feature one role."))
        << c.why;
  }
}

TEST_F(VOQTrnDistAnalysisFtrTest, ABoxZoneKeepsThePointsInsideItAndItsClosedBodyGoesAfterwards) {
  // All four points are 10 above the plane, for instance 25 against 30 / 2 = 15 for the first.
  // Only the first and third have x and y between 20 and 40, so the zone alone decides which
  // remain.
  analysis_->SetSources({Holding(Cloud({{30, 30, 25}, {60, 60, 40}, {25, 35, 22.5}, {90, 10, 55}}), "Four")});
  VOQISpecObject_var box = Holding(Box(20, 40), "Box");
  ASSERT_EQ(Zones()->AddWorkingZone(box), S_OK);
  VOQListPtrVOQGeometry before;
  // Taken after the inputs and the box are made, so any difference afterwards is due to the build.
  factory_->GetGeometries(before);

  EXPECT_EQ(Build(), VOQUnicodeString()) << "a successful build leaves no message";
  const std::vector<double> d = Distances();
  ASSERT_EQ(d.size(), 2u) << "only (30, 30, 25) and (25, 35, 22.5) lie in the box";
  EXPECT_NEAR(d[0], kAlong, 1e-9);
  EXPECT_NEAR(d[1], kAlong, 1e-9);
  VOQCldDistAnalysisRes record;
  ASSERT_EQ(analysis_->GetResult(record), S_OK);
  EXPECT_EQ(record.GetNbPoints(), 2);
  // Points outside the zone do not even count as candidates: 2 here, not 4.
  EXPECT_EQ(record.GetNbCandidates(), 2);

  VOQListPtrVOQGeometry after;
  factory_->GetGeometries(after);
  ASSERT_EQ(after.Size(), before.Size() + 1) << "the result only: the closed body made for the box is gone";
  VOQBaseUnknown_var result = Feature()->GetResult();
  // The list counts from 1, so its last entry is the newest geometry, which has to be the result
  // itself and not a leftover closed body.
  EXPECT_EQ(static_cast<VOQBaseUnknown*>(after[after.Size()]), result.get());
  EXPECT_TRUE(VOQCldTopDistAnalysisOper::GetLastSettings().hasClassifier);
}

// The mend: a zone whose geometry has no closed domain would keep no point, emptying the
// analysis without a word; the build refuses it and names it, and keeps the zone list.
TEST_F(VOQTrnDistAnalysisFtrTest, AZoneWithoutClosedDomainIsRefusedByName) {
  VOQISpecObject_var open = Holding(Box(20, 40, false), "Open box"), closed = Holding(Box(0, 100), "Box");
  // The good zone goes in first, so that its closed body has to be cleaned up when the open one is
  // refused.
  ASSERT_EQ(Zones()->AddWorkingZone(closed), S_OK);
  ASSERT_EQ(Zones()->AddWorkingZone(open), S_OK);
  const int before = factory_->GetNbGeometries();
  EXPECT_EQ(Build(), VOQUnicodeString("These working zones have no closed domain, so no point can lie inside them: Open box. "
                                      "Close them, or remove them from the working zones."));
  EXPECT_FALSE(Feature()->GetResult());
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "the closed body made for the good zone is gone too";
  VOQListValVOQISpecObject_var zones;
  ASSERT_EQ(Zones()->GetWorkingZones(zones), S_OK);
  EXPECT_EQ(zones.Size(), 2) << "the user's zones stay as given";

  // Dropping the named zone is enough to recover: the same analysis then builds with the remaining
  // zone.
  ASSERT_EQ(Zones()->RemoveWorkingZone(open), S_OK);
  EXPECT_EQ(Build(), VOQUnicodeString());
  EXPECT_EQ(Distances().size(), 2u) << "both points lie in the closed zone";
}

// Checks both ends of the hand-over: the settings the operator received and the distances it gave
// back.
TEST_F(VOQTrnDistAnalysisFtrTest, TheBuildHandsTheFeaturesDataToTheOperator) {
  struct Case {
    const char* why;
    int normal, ortho, absolute, resultType;
    std::array<double, 3> direction;
    std::vector<double> distances;
  };
  // The last row uses a direction that is neither of unit length nor upwards, yet still expects
  // 10, so the distance is a true length and does not scale with the vector.
  const Case cases[] = {
      {"along the normals, signed", 1, 1, 0, 0, {0, 0, 0}, {kAlong, -kAlong}},
      {"along the normals, absolute", 1, 1, 1, 0, {0, 0, 0}, {kAlong, kAlong}},
      {"along the vertical", 0, 1, 0, 1, {0, 0, 1}, {10.0, -10.0}},
      {"along the vertical, absolute", 0, 0, 1, 0, {0, 0, -2}, {10.0, 10.0}},
  };
  for (const auto& c : cases) {
    analysis_ = Analysis();
    analysis_->SetNormal(c.normal);
    // The arguments are, in order, accuracy, sampling, the orthogonal-only switch, the absolute
    // switch and the threshold. The threshold of 50 is well above the distances of about 9 and 10,
    // so it removes no point.
    analysis_->SetParameters(0.5, 3.0, c.ortho, c.absolute, 50.0);
    analysis_->SetStep(4.0);
    analysis_->SetResultTypeSwitch(c.resultType);
    VOQISpecObject_var direction;
    analysis_->GetDirection(direction);
    // Set for the normal rows as well, where (0, 0, 0) must do no harm because no direction is
    // handed over.
    VOQIGSMDirection_var(direction)->SetComponents(c.direction[0], c.direction[1], c.direction[2]);
    EXPECT_EQ(Build(), VOQUnicodeString()) << c.why;
    const std::vector<double> d = Distances();
    ASSERT_EQ(d.size(), c.distances.size()) << c.why;
    for (std::size_t k = 0; k < d.size(); ++k) EXPECT_NEAR(d[k], c.distances[k], 1e-9) << c.why;
    const auto s = VOQCldTopDistAnalysisOper::GetLastSettings();
    EXPECT_FALSE(s.hasClassifier) << c.why << ": no zone, no classifier";
    // Compared exactly, since the values should be passed on without any arithmetic.
    EXPECT_EQ(s.accuracy, 0.5) << c.why;
    EXPECT_EQ(s.sampling, 3.0) << c.why;
    EXPECT_EQ(s.threshold, 50.0) << c.why;
    EXPECT_EQ(s.onlyOrtho, c.ortho) << c.why;
    EXPECT_EQ(s.absolute, c.absolute) << c.why;
    EXPECT_EQ(s.step, 4.0) << c.why;
    // The feature stores a switch of 0 or 1, while the operator's types are 1 and 2.
    EXPECT_EQ(s.type, c.resultType ? 2 : 1) << c.why;
    EXPECT_EQ(s.normal, c.normal) << c.why;
    EXPECT_EQ(s.directionSet, c.normal == 0) << c.why << ": a direction only along a direction";
    if (!c.normal) {
      // The vector arrives as given: (0, 0, -2) is not normalised on the way.
      EXPECT_EQ(s.direction, c.direction) << c.why;
    }
  }
}

// A failed read does not stop the operator from being configured; it gets the values the build's
// variables held before the read. The build then ends with the common message.
TEST_F(VOQTrnDistAnalysisFtrTest, FailedReadsStillGiveTheOperatorTheValuesHeld) {
  {
    VOQFaultGuard fail("VOQICldDistAnalysis::GetParameters");
    EXPECT_EQ(Build(), Common());
  }
  auto s = VOQCldTopDistAnalysisOper::GetLastSettings();
  EXPECT_EQ(s.accuracy, 0.1);
  EXPECT_EQ(s.sampling, -1.0);
  EXPECT_EQ(s.threshold, -1.0);
  EXPECT_EQ(s.onlyOrtho, 1);
  EXPECT_EQ(s.absolute, 0);
  // Tells a build stopped early from one whose computation ran and failed.
  EXPECT_EQ(s.nbComputes, 0) << "the build ended before the computation";

  // Stored so that the value expected below, -1, can only come from the build's own initial value
  // and not from the feature.
  analysis_->SetStep(7.0);
  {
    VOQFaultGuard fail("VOQICldDistAnalysis::GetStep");
    EXPECT_EQ(Build(), Common());
  }
  EXPECT_EQ(VOQCldTopDistAnalysisOper::GetLastSettings().step, -1.0) << "the step held when the read failed";
}

TEST_F(VOQTrnDistAnalysisFtrTest, EdgeCasesOfZonesAndDirections) {
  {
    // The zones cannot be read: no classifier, so a failed computation is message 6.
    VOQISpecObject_var box = Holding(Box(0, 100), "Box");
    ASSERT_EQ(Zones()->AddWorkingZone(box), S_OK);
    // Armed after the zone is added, so only the build meets the fault. Both guards end with the
    // block and leave the next case undisturbed.
    VOQFaultGuard zones("VOQCivilFtrAttrManager::GetSpecObjectList");
    VOQFaultGuard compute("VOQCldTopDistAnalysisOper::Compute");
    EXPECT_EQ(Build(), Numbered(6));
    EXPECT_FALSE(VOQCldTopDistAnalysisOper::GetLastSettings().hasClassifier);
  }
  {
    // An empty zone list: no classifier either.
    analysis_ = Analysis();
    VOQListValVOQISpecObject_var none;
    Zones()->SetWorkingZones(none);
    EXPECT_EQ(Build(), VOQUnicodeString());
    EXPECT_FALSE(VOQCldTopDistAnalysisOper::GetLastSettings().hasClassifier);
  }
  {
    // Along a direction with no direction feature: the operator gets (0, 0, 0), which it
    // cannot measure along; no message about the direction itself.
    analysis_ = Analysis();
    // Having no direction feature differs from having one without components: the latter is
    // rejected with message 3 before the computation, while here the zero vector goes through and
    // the computation fails.
    analysis_->SetNormal(0);
    analysis_->SetDirection(nullptr);
    EXPECT_EQ(Build(), Numbered(6));
    const auto s = VOQCldTopDistAnalysisOper::GetLastSettings();
    EXPECT_TRUE(s.directionSet);
    EXPECT_EQ(s.direction, (std::array<double, 3>{0, 0, 0}));
  }
  {
    // A valid direction whose components cannot be read: the common message.
    analysis_ = Analysis();
    analysis_->SetNormal(0);
    VOQISpecObject_var direction;
    analysis_->GetDirection(direction);
    VOQIGSMDirection_var(direction)->SetComponents(0, 0, 1);
    // The components are set before the fault is armed, so the direction passes as valid and only
    // reading it fails.
    VOQFaultGuard fail("VOQIGSMDirection::GetComponents");
    EXPECT_EQ(Build(), Common());
  }
}

// An empty outcome is not a failure of the build: the record and the tessellation list must still
// be overwritten, or the previous analysis's figures would remain.
TEST_F(VOQTrnDistAnalysisFtrTest, ASuccessWithoutResultBodyStillStoresTheRecord) {
  // A zone that holds no source point: nothing is measured, the operator makes no body.
  VOQISpecObject_var box = Holding(Box(200, 300), "Far");
  ASSERT_EQ(Zones()->AddWorkingZone(box), S_OK);
  VOQCldDistAnalysisRes stale;
  const double d[] = {1.0};
  // One distance of 1.0 makes the record differ from a default one, so the comparison below can
  // tell whether it was replaced.
  stale.SetFromDistances(d, 1);
  analysis_->SetResult(stale);
  Build();
  EXPECT_FALSE(Feature()->GetResult());
  EXPECT_EQ(Feature()->GetBuildMessage(),
            VOQCldFtrMsgManager("VOQCldDistAnalysisCmd").BuildCommonMessage(VOQCldResErrorEnums::UndefinedError))
      << "the build gives no message; the host's base build says it made nothing";
  VOQCldDistAnalysisRes record;
  ASSERT_EQ(analysis_->GetResult(record), S_OK);
  EXPECT_EQ(record, VOQCldDistAnalysisRes()) << "the empty record replaced the stale one";
  // Holds an entry beforehand, so a size of 0 shows that reading the tessellation list empties it.
  VOQListValVOQISpecObject_var tessel{box};
  ASSERT_EQ(analysis_->GetTessel(tessel), S_OK);
  EXPECT_EQ(tessel.Size(), 0);
}

// A surface body is meshed for the measurement, and that mesh is kept on the analysis as a feature
// of its own.
TEST_F(VOQTrnDistAnalysisFtrTest, TopologicalTargetsComeBackAsTessellationFeatures) {
  VOQBody* surface = VOQBody::Create(factory_.get());
  // The same corners and triangles as Plane(), but as a topological body instead of a mesh cell.
  for (const auto& p : std::vector<VOQMathPoint>{{0, 0, 0}, {100, 0, 50}, {100, 100, 50}, {0, 100, 0}}) surface->AddVertex(p);
  surface->AddTriangle(1, 2, 3);
  surface->AddTriangle(1, 3, 4);
  analysis_->SetTargets({Holding(surface, "Surface")});
  EXPECT_EQ(Build(), VOQUnicodeString());
  EXPECT_EQ(Distances().size(), 2u);
  VOQListValVOQISpecObject_var tessel;
  ASSERT_EQ(analysis_->GetTessel(tessel), S_OK);
  ASSERT_EQ(tessel.Size(), 1);
  VOQBaseUnknown_var held = tessel[1]->GetResult();
  auto* body = dynamic_cast<VOQCldBody*>(held.get());
  ASSERT_NE(body, nullptr) << "a feature holding the tessellated surface";
  EXPECT_EQ(body->GetNbCells(VOQCldPolygon::TypeCode), 1);
}

// The clean-up has to run on the early exits too, so the test makes the build fail at reading the
// sources, well before any distance exists.
TEST_F(VOQTrnDistAnalysisFtrTest, TheEndOfEveryBuildResetsTheColourMapAndRefreshesTheDisplay) {
  VOQISpecObject_var mapFeature;
  analysis_->GetColorMap(mapFeature);
  VOQICldColorMap_var map(mapFeature);
  // Both flags are raised first; otherwise a build that never touched the map could pass.
  map->SetLevelEdit(1);
  map->SetImposedLevels(1);
  {
    VOQFaultGuard fail("VOQICldDistAnalysis::GetSources");
    Build();
  }
  // Initialised to 1, so a getter that wrote nothing would not be mistaken for a reset.
  int edit = 1, imposed = 1;
  map->GetLevelEdit(edit);
  map->GetImposedLevels(imposed);
  EXPECT_EQ(edit, 0) << "also after a failed build";
  EXPECT_EQ(imposed, 0);
  const auto updates = VOQCldDistServices::GetVisuUpdates();
  // SetUp emptied this record, so the two entries belong to the single build above. Their order is
  // checked too: the analysis display first, then the colour map.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].operation, "UpdateDistAnalysisVisu");
  EXPECT_EQ(updates[0].analysis, analysis_.get());
  EXPECT_EQ(updates[0].first, 0);
  EXPECT_EQ(updates[1].operation, "UpdateColorMapVisu");
  EXPECT_EQ(updates[1].first, 1);
  EXPECT_EQ(updates[1].second, 1);
}

}  // namespace
