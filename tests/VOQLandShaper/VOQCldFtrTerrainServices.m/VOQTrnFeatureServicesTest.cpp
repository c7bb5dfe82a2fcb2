// The terrain feature services: cloud bodies of terrains (and the conversion of polyhedral
// ones, never left behind), triangle and domain counts, closed bodies of working zones, boxes,
// cell colours, names and survey points, symbols and redraws, display-mode bit sets, numbers
// read whatever the locale, and the test switch.
#include "VOQTrnFeatureServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldResTrace.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQCommaLocale.h"
#include "VOQDictionary.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQIContainerOfDocument.h"
#include "VOQIMMNotifier.h"
#include "VOQIMechanicalFeature.h"
#include "VOQIMechanicalTool.h"
#include "VOQITrnFactory.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQIVisProperties.h"
#include "VOQMMNotifierExt.h"
#include "VOQTopData.h"

namespace {
using S = VOQTrnFeatureServices;
// ReportsOfServices compares this with the whole file field of a report, so it must match the
// reported text exactly, without extension. If the two drift apart the count stays 0: tests that
// expect one report fail, but those that expect none go on passing.
constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnFeatureServices";

// The assertion reports made since the record was last cleared that name this class.
int ReportsOfServices() {
  int n = 0;
  for (const VOQAssertionReport& r : VOQAssertionRecord::Reports())
    if (r.file == kSource) ++n;
  return n;
}

// A document with its geometric factory, and features made in its container.
class VOQTrnFeatureServicesTest : public ::testing::Test {
 protected:
  // The factory is given to the document before any test makes a feature or a body. The assertion
  // record is cleared last, so that reports made during the set-up are not counted by
  // ReportsOfServices.
  void SetUp() override {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    VOQAssertionRecord::Clear();
  }
  // Fault points and assertion reports are shared by the whole process, so both are reset here for
  // the next test. The faults go first, so that one left armed by a test cannot strike while the
  // document is released.
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    VOQAssertionRecord::Clear();
    document_->Release();
  }
  // Features are made in the document's own container, which is what lets GetTrnFactory find their
  // document. The default type serves wherever a test needs only some feature to hold a result.
  VOQISpecObject_var Make(const char* type = "TrnElementBase", const char* catalog = "VeltrixPhase2.feat") {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  // The feature gets the body as its result while the test may keep the raw pointer. Setting
  // another result later does not take the former body out of the factory; a test that wants it
  // gone removes it itself.
  VOQISpecObject_var Holding(VOQBaseUnknown* result) {
    VOQISpecObject_var feature = Make();
    feature->SetResult(result);
    return feature;
  }
  // Adds the cube [lo, hi]^3 to `body` as a shell (and a volume on it when `lump`), or the
  // cube without its top when not `closed`.
  static void AddCube(VOQBody* body, double lo, double hi, bool closed = true, bool lump = false) {
    // The corner numbers in t start at 1, so adding the count of vertices already present gives
    // their numbers in the body. For a second cube first is 8 and its corner 1 is vertex 9;
    // without this offset, several cubes in one body would share the vertices of the first.
    const int first = body->GetNbVertices();
    const double c[8][3] = {{lo, lo, lo}, {hi, lo, lo}, {hi, hi, lo}, {lo, hi, lo},
                            {lo, lo, hi}, {hi, lo, hi}, {hi, hi, hi}, {lo, hi, hi}};
    for (const auto& p : c) body->AddVertex({p[0], p[1], p[2]});
    // Two triangles for each face, all turned outwards: bottom, the four sides, then the top. The
    // top must stay last, because an open cube is made by stopping after 10 of the 12 triangles.
    const int t[12][3] = {{1, 3, 2}, {1, 4, 3}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                          {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};
    std::vector<int> triangles;
    for (int k = 0; k < (closed ? 12 : 10); ++k)
      triangles.push_back(body->AddTriangle(first + t[k][0], first + t[k][1], first + t[k][2]));
    VOQShell* shell = body->AddShell(triangles);
    // The volume is built on the shell just added. It makes sense only for a closed cube, and the
    // callers that ask for a lump also ask for a closed one.
    if (lump) body->AddLump({shell});
  }
  // A new polyhedral body holding one such cube.
  VOQBody* Cube(double lo, double hi, bool closed = true, bool lump = false) {
    VOQBody* body = VOQBody::Create(factory_.get());
    AddCube(body, lo, hi, closed, lump);
    return body;
  }
  // A cloud body with one triangle-mesh cell: a square of two triangles at height z.
  VOQCldBody* Square(double z, VOQCldPolygon** polygon = nullptr) {
    VOQCldBody* body = factory_->CreateCldBody();
    // The polygon is created for the body but becomes one of its cells only with AddCell below.
    // The test of the polygon cells relies on this difference.
    VOQCldPolygon* p = factory_->CreateCldPolygon(body);
    p->AddVertex({0, 0, z});
    p->AddVertex({10, 0, z});
    p->AddVertex({10, 10, z});
    p->AddVertex({0, 10, z});
    p->AddTriangle(1, 2, 3);
    p->AddTriangle(1, 3, 4);
    p->Complete();
    body->AddCell(p);
    if (polygon) *polygon = p;
    return body;
  }
  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
};

// --- The terrain factory of a document -----------------------------------------------------

// A terrain factory that cannot be made: its creation raises the error a test chooses. Entered
// after the module's own, it is asked only when the module's cannot be made.
enum class FactoryFailure { None, HostError, OtherError };
// The creation functions below are plain functions without data of their own, so the test passes
// its choice through this global. It outlives a test: each test that changes it must put None back
// at its end.
FactoryFailure g_factoryFailure = FactoryFailure::None;
VOQBaseUnknown* CreateFailingTrnFactory(VOQBaseUnknown*, void*) {
  if (g_factoryFailure == FactoryFailure::HostError) throw VOQError("the factory cannot be made");
  if (g_factoryFailure == FactoryFailure::OtherError) throw std::runtime_error("not a host error");
  return nullptr;
}

TEST_F(VOQTrnFeatureServicesTest, TheFactoryOfADocumentIsThatOfItsFeatureContainer) {
  VOQITrnFactory* factory = S::GetTrnFactory(document_);
  ASSERT_NE(factory, nullptr);
  VOQITrnFactory_var direct = VOQIContainer_var(document_->GetFeatContainer());
  // Asks the container directly for its factory, to show that the service returns the same object
  // and not a second one. The raw pointers from GetTrnFactory carry a reference that the caller
  // must give back, hence the Release calls; this handle releases its own.
  EXPECT_EQ(factory, direct.get()) << "the container's own factory, made on demand";
  VOQITrnFactory* ofFeature = S::GetTrnFactory(Make());
  EXPECT_EQ(ofFeature, factory) << "a feature's part is its document";
  ofFeature->Release();
  VOQISpecObject_var extension;
  VOQISpecObject_var terrain = Make();
  // This part is checked only where the extension can be added. If AddFeatureExtension fails, the
  // block is passed over and the test still succeeds on the rest.
  if (SUCCEEDED(VOQCivilFeatureServices::AddFeatureExtension(terrain, "`TrnImageMapping`@`Dunmere.feat`", extension))) {
    VOQITrnFactory* ofExtension = S::GetTrnFactory(extension);
    EXPECT_EQ(ofExtension, factory) << "a feature extension lives in the part of its feature";
    if (ofExtension) ofExtension->Release();
  }
  factory->Release();
}

TEST_F(VOQTrnFeatureServicesTest, AHostErrorOnTheWayToTheFactoryGivesNoFactory) {
  VOQMetaClass* cls = fct_RetrieveMetaObject("VOQTestFailingTrnFactory", TypeOfClass_DataExtension,
                                             VOQITrnFactory::MetaObject(), "VOQFeatCont", "Test", 0);
  VOQFillDictionary entry(cls, VOQITrnFactory::MetaObject(), &CreateFailingTrnFactory, nullptr, 1);
  // The containers of the document exist before the fault is armed: the only object that the
  // look-up then makes is the factory, which cannot be.
  VOQIContainerOfDocument_var containers;
  containers.Attach(VOQCldGenServices::GetContainerOfDocument(document_));
  ASSERT_TRUE(containers);
  {
    g_factoryFailure = FactoryFailure::HostError;
    // The fault makes the creation of the module's own factory fail, so the look-up goes on to
    // CreateFailingTrnFactory, which throws VOQError. The service has to turn that into a null
    // result.
    VOQFaultGuard fault("VOQBaseUnknown::operator new");
    EXPECT_EQ(S::GetTrnFactory(document_), nullptr);
  }
  {
    // The block above has ended and its guard with it, so a fresh fault is armed for the second
    // error. Catching everything in the service would pass the first block but fail here.
    g_factoryFailure = FactoryFailure::OtherError;
    VOQFaultGuard fault("VOQBaseUnknown::operator new");
    EXPECT_THROW(S::GetTrnFactory(document_), std::runtime_error) << "only host errors are caught";
  }
  // The failing entry can still be asked after this test. With None it returns null and raises
  // nothing.
  g_factoryFailure = FactoryFailure::None;
}

// The part of a feature that cannot be had: asking the feature for its mechanical-feature side
// raises the error a test chooses. Entered for the feature's own late type, it comes before
// the platform's entry of the base type.
VOQBaseUnknown* CreateFailingMechanicalFeature(VOQBaseUnknown*, void*) {
  if (g_factoryFailure == FactoryFailure::HostError) throw VOQError("the part cannot be found");
  if (g_factoryFailure == FactoryFailure::OtherError) throw std::runtime_error("not a host error");
  return nullptr;
}

TEST_F(VOQTrnFeatureServicesTest, AHostErrorWhileFindingTheFeaturesPartGivesNoFactory) {
  VOQMetaClass* cls = fct_RetrieveMetaObject("VOQTestFailingMechanicalFeature", TypeOfClass_DataExtension,
                                             VOQIMechanicalFeature::MetaObject(), "TrnElementBase", "Test", 0);
  VOQFillDictionary entry(cls, VOQIMechanicalFeature::MetaObject(), &CreateFailingMechanicalFeature, nullptr, 1);
  // The feature is made while the failure is still None, since making it may already ask for its
  // mechanical-feature side. Only the look-up made by GetTrnFactory is meant to meet the error.
  VOQISpecObject_var feature = Make();
  g_factoryFailure = FactoryFailure::HostError;
  EXPECT_EQ(S::GetTrnFactory(feature), nullptr);
  g_factoryFailure = FactoryFailure::OtherError;
  EXPECT_THROW(S::GetTrnFactory(feature), std::runtime_error) << "only host errors are caught";
  // Other tests make features of the same type, TrnElementBase, so the choice must not stay on an
  // error. With None the failing function returns null, and the platform's entry of the base type
  // can answer.
  g_factoryFailure = FactoryFailure::None;
}

TEST_F(VOQTrnFeatureServicesTest, NoFactoryWithoutDocumentOrContainer) {
  // The cast names the overload that takes a document; the empty handle on the next line reaches
  // the one that takes a feature.
  EXPECT_EQ(S::GetTrnFactory(static_cast<VOQDocument*>(nullptr)), nullptr);
  EXPECT_EQ(S::GetTrnFactory(VOQISpecObject_var()), nullptr);
  VOQISpecObject_var outside = Make();
  document_->GetFeatContainer()->Remove(outside.get());
  EXPECT_EQ(S::GetTrnFactory(outside), nullptr) << "a feature in no part";
  // The count of -1 keeps the fault armed for more than one hit: both calls below must fail to get
  // the container, one starting from the document and the other from a feature.
  VOQFaultGuard fault("VOQIContainerOfDocument::GetSpecContainer", -1);
  EXPECT_EQ(S::GetTrnFactory(document_), nullptr);
  EXPECT_EQ(S::GetTrnFactory(Make()), nullptr);
}

// --- Cloud bodies of terrains --------------------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, ATerrainWithACloudBodyGivesItsOwnBody) {
  VOQCldBody* cloud = Square(0);
  VOQISpecObject_var terrain = Holding(cloud);
  VOQCldBody* body = nullptr;
  // Starts at a value that is neither 0 nor 1, so that the check below proves the flag was written
  // and not just left alone.
  unsigned char created = 7;
  EXPECT_EQ(S::GetCldBodyFromTerrain(terrain, body, &created), S_OK);
  EXPECT_EQ(body, cloud);
  EXPECT_EQ(created, 0) << "the feature's own body";
}

TEST_F(VOQTrnFeatureServicesTest, APolyhedralTerrainIsConvertedForACallerWhoTakesTheBodyOver) {
  VOQISpecObject_var terrain = Holding(Cube(0, 1));
  // Counted once the polyhedral body is in the factory, so that the conversion alone accounts for
  // the extra geometry expected below.
  const int geometries = factory_->GetNbGeometries();
  VOQCldBody* body = nullptr;
  unsigned char created = 0;
  ASSERT_EQ(S::GetCldBodyFromTerrain(terrain, body, &created), S_OK);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(created, 1);
  // The cube has 6 faces of 2 triangles, and the conversion keeps all 12 in a single mesh cell.
  EXPECT_EQ(VOQCldPolygonServices::GetFirstPolygon(body)->GetNbTriangles(), 12);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries + 1);

  VOQCldBody* again = nullptr;
  // Two conversions now stand beside the polyhedral body, both owned by the test. Once they are
  // removed the count must be back at its start, which also shows that a call with a flag leaves
  // no kept conversion behind.
  ASSERT_EQ(S::GetCldBodyFromTerrain(terrain, again, &created), S_OK);
  EXPECT_NE(again, body) << "each caller who takes a body over gets its own";
  EXPECT_EQ(factory_->Remove(body), S_OK);
  EXPECT_EQ(factory_->Remove(again), S_OK);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries);
}

// The mend: a caller who passes no flag never learns that the body is new, so a body made
// for it would stay in the factory for good. It gets the conversion kept on the terrain's
// polyhedral body instead: the same at every call, gone with that body.
TEST_F(VOQTrnFeatureServicesTest, ACallerWithoutFlagGetsTheKeptConversionAndNothingLeaks) {
  VOQBody* polyhedral = Cube(0, 1);
  VOQISpecObject_var terrain = Holding(polyhedral);
  const int geometries = factory_->GetNbGeometries();
  VOQCldBody* first = nullptr;
  VOQCldBody* second = nullptr;
  for (int call = 0; call < 3; ++call) {
    // The first call fills first, the second and third both fill second. The comparison after the
    // loop is therefore between the first call and the last one.
    VOQCldBody*& body = call == 0 ? first : second;
    ASSERT_EQ(S::GetCldBodyFromTerrain(terrain, body), S_OK);
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries + 1) << "one conversion for all the calls";

  // The terrain is rebuilt: its old body leaves the factory and takes its conversion along.
  terrain->SetResult(Cube(2, 3));
  EXPECT_EQ(factory_->Remove(polyhedral), S_OK);
  // The starting count included the old body. The kept conversion and the new cube brought it to
  // geometries + 2; removing the old body takes away two, itself and its conversion.
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "the new body only; the old one and its conversion are gone";
  VOQCldBody* rebuilt = nullptr;
  ASSERT_EQ(S::GetCldBodyFromTerrain(terrain, rebuilt), S_OK);
  // The new cube spans 2 to 3 and the old one 0 to 1, so a low corner at 2 can come only from the
  // new body.
  VOQMathPoint low = rebuilt->GetBoundingBox().GetLow();
  EXPECT_EQ(low.GetX(), 2.0) << "the conversion of the new body";
}

TEST_F(VOQTrnFeatureServicesTest, TerrainsWithoutUsableBody) {
  // An address that is only compared, never followed. It tells a body pointer left alone, as for a
  // null terrain, from one set to null, as for a terrain that has no usable body.
  VOQCldBody* untouched = reinterpret_cast<VOQCldBody*>(0x1);
  VOQCldBody* body = untouched;
  unsigned char created = 9;
  EXPECT_EQ(S::GetCldBodyFromTerrain(nullptr, body, &created), E_UNEXPECTED);
  EXPECT_EQ(body, untouched);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ReportsOfServices(), 1);

  // The second argument, false, makes a body that is not polyhedral, which the service cannot
  // convert.
  VOQBody* exact = VOQBody::Create(factory_.get(), false);
  struct Case {
    const char* why;
    VOQISpecObject_var terrain;
  } cases[] = {{"no result", Make()}, {"a body of exact geometry", Holding(exact)}};
  for (const Case& c : cases) {
    body = untouched;
    created = 9;
    EXPECT_EQ(S::GetCldBodyFromTerrain(c.terrain, body, &created), E_FAIL) << c.why;
    EXPECT_EQ(body, nullptr) << c.why;
    EXPECT_EQ(created, 0) << c.why;
  }
  VOQISpecObject_var terrain = Holding(Cube(0, 1));
  const int geometries = factory_->GetNbGeometries();
  // Armed for more than one hit, so that both ways of making a conversion fail: the body handed
  // over to a caller with a flag, and the one kept for a caller without. Neither may leave a
  // geometry in the factory.
  VOQFaultGuard fault("VOQGeoFactoryProtected::CreateCldBody", -1);
  EXPECT_EQ(S::GetCldBodyFromTerrain(terrain, body, &created), E_FAIL);
  EXPECT_EQ(created, 0) << "no body was made";
  EXPECT_EQ(S::GetCldBodyFromTerrain(terrain, body), E_FAIL);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries);
  // The report was already counted after the null terrain. The failures since then returned E_FAIL
  // and added none, so a terrain without usable body counts as an ordinary outcome and not as a
  // misuse.
  EXPECT_EQ(ReportsOfServices(), 1) << "only the null handle is reported";
}

// --- Counts --------------------------------------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, TrianglesOfThePolyhedralBody) {
  // The count starts at -1 here and before each later call, so that a 0 after a failure is known
  // to have been written by the service.
  int count = -1;
  EXPECT_EQ(S::GetNbTrianglesFromPH(Holding(Cube(0, 1)), count), S_OK);
  EXPECT_EQ(count, 12);

  VOQBody* wire = VOQBody::Create(factory_.get());
  // This body is polyhedral like the cube, but its wire is made of segments, so it has no
  // triangles to count and the call fails instead of returning S_OK with 0.
  wire->AddWire({wire->AddVertex({0, 0, 0}), wire->AddVertex({1, 0, 0})});
  VOQBody* exact = VOQBody::Create(factory_.get(), false);
  // The body does hold a triangle, so the refusal comes from its kind and not from being empty.
  // The order in which the three AddVertex arguments are evaluated is unspecified; the vertex
  // numbers may vary, which does not matter here.
  exact->AddTriangle(exact->AddVertex({0, 0, 0}), exact->AddVertex({1, 0, 0}), exact->AddVertex({0, 1, 0}));
  struct Case {
    const char* why;
    VOQISpecObject_var feature;
  } cases[] = {{"segments, not triangles", Holding(wire)},
               {"not polyhedral", Holding(exact)},
               {"a cloud body", Holding(Square(0))},
               {"no result", Make()}};
  for (const Case& c : cases) {
    count = -1;
    EXPECT_EQ(S::GetNbTrianglesFromPH(c.feature, count), E_FAIL) << c.why;
    EXPECT_EQ(count, 0) << c.why;
  }
  EXPECT_EQ(ReportsOfServices(), 0);
  count = -1;
  EXPECT_EQ(S::GetNbTrianglesFromPH(nullptr, count), E_UNEXPECTED);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReportsOfServices(), 1);
}

TEST_F(VOQTrnFeatureServicesTest, PolygonCellsAndTheValidOnes) {
  VOQCldPolygon* shown = nullptr;
  VOQCldBody* body = Square(0, &shown);
  VOQCldPolygon* hidden = factory_->CreateCldPolygon(body);
  hidden->AddTriangle(hidden->AddVertex({0, 0, 0}), hidden->AddVertex({1, 0, 0}), hidden->AddVertex({0, 1, 0}));
  // Switches off the only triangle of the cell. The cell remains in the body and is still counted
  // as a polygon, but no longer as a valid one.
  hidden->SetTriangleActive(1, false);
  body->AddCell(hidden);
  VOQCldCloud* cloud = factory_->CreateCldCloud(body);
  cloud->AddPoint(5, 5, 5);
  body->AddCell(cloud);
  factory_->CreateCldPolygon(body);  // made, never added: not listed

  int valid = -1;
  // The body lists three cells: the square, the mesh without active triangle and the point cloud.
  // The result counts the two polygons, and valid counts the square alone.
  EXPECT_EQ(S::NbCldPolygonInSpec(Holding(body), valid), 2);
  EXPECT_EQ(valid, 1) << "the mesh without active triangle is not valid";
  valid = -1;
  EXPECT_EQ(S::NbCldPolygonInSpec(Holding(Cube(0, 1)), valid), 0) << "no cloud body";
  EXPECT_EQ(valid, 0);
}

TEST_F(VOQTrnFeatureServicesTest, ClosedDomainsAreVolumesAndClosedShells) {
  VOQBody* body = VOQBody::Create(factory_.get());
  AddCube(body, 0, 1, true, true);  // a volume
  AddCube(body, 2, 3, true);        // a closed shell
  AddCube(body, 4, 5, false);       // an open box
  body->AddWire({body->AddVertex({9, 0, 0}), body->AddVertex({9, 1, 0})});
  // One volume and one closed shell make 2. The volume stands on a closed shell of its own, which
  // must not be counted again, or the result would be 3. The open box and the wire add nothing.
  EXPECT_EQ(S::NbClosedDomainInSpec(Holding(body)), 2);
  EXPECT_EQ(S::NbClosedDomainInSpec(Holding(Cube(0, 1, false))), 0) << "an open box alone";
  EXPECT_EQ(S::NbClosedDomainInSpec(Holding(Square(0))), 0) << "a cloud body";
  EXPECT_EQ(S::NbClosedDomainInSpec(nullptr), 0);
}

TEST_F(VOQTrnFeatureServicesTest, TheBodyOfAToolIsThatOfItsResultFeature) {
  VOQBody* cube = Cube(0, 1);
  VOQISpecObject_var result = Holding(cube);
  VOQISpecObject_var toolFeature = Make("MechanicalTool", "VOQMechanicalModeler.feat");
  // The assignment asks the feature for its tool interface and gives a null handle if it has none,
  // hence the check. tool and toolFeature are two views of the same feature.
  VOQIMechanicalTool_var tool = toolFeature;
  ASSERT_TRUE(tool);
  EXPECT_EQ(S::GetBody(toolFeature), nullptr) << "a tool without result feature";
  tool->SetResultFeature(result);
  EXPECT_EQ(S::GetBody(toolFeature), cube);
  EXPECT_EQ(S::GetBody(result), cube);
  // The tool itself was given no result: the one closed domain is that of the cube held by its
  // result feature, so this count follows the tool in the same way as GetBody.
  EXPECT_EQ(S::NbClosedDomainInSpec(toolFeature), 1);
  EXPECT_EQ(S::GetBody(Holding(Square(0))), nullptr);
  EXPECT_EQ(S::GetBody(nullptr), nullptr);
}

// --- Closed bodies of working zones -------------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, ClosedBodiesOfZones) {
  VOQBody* shell = Cube(0, 1);              // closed shell: a closed body is made for it
  VOQBody* volume = Cube(5, 6, true, true);  // a volume already: taken as it is
  VOQISpecObject_var tool = Make("MechanicalTool", "VOQMechanicalModeler.feat");
  // The volume is reached through a tool, so the service has to go on to the tool's result feature
  // to find it.
  VOQIMechanicalTool_var(tool)->SetResultFeature(Holding(volume));
  // Of the five entries only the shell and the tool give a body. The null entry, the open box and
  // the cloud are passed over without making the call fail, and the bodies come out in the order
  // of the zones.
  VOQListValVOQISpecObject_var zones;
  zones.Append(nullptr);
  zones.Append(Holding(Cube(0, 1, false)));  // open: no closed domain, skipped
  zones.Append(Holding(shell));
  zones.Append(tool);
  zones.Append(Holding(Square(0)));  // a cloud: skipped
  VOQTopData topData;

  VOQListPtrVOQGeometry made;
  VOQListPtrVOQBody bodies;
  ASSERT_EQ(S::GetClosedBodiesFromSpecObjects(factory_.get(), &topData, zones, made, bodies), S_OK);
  // These lists are numbered from 1. made holds only what the service created, one body for the
  // shell; bodies holds all that the caller is to use, that new body and then the volume.
  ASSERT_EQ(made.Size(), 1);
  ASSERT_EQ(bodies.Size(), 2);
  EXPECT_EQ(made[1], bodies[1]) << "the closed body made for the shell takes its place";
  EXPECT_NE(bodies[1], shell);
  EXPECT_EQ(bodies[2], volume);
  VOQListPtrVOQCell volumes;
  // Dimension 3 asks for the volumes: the closed body is a real solid, not a copy of the shell.
  bodies[1]->GetAllCells(volumes, 3);
  EXPECT_EQ(volumes.Size(), 1);
  EXPECT_TRUE(factory_->Contains(made[1])) << "the caller removes it";

  // Lists not empty on entry: nothing done.
  ASSERT_EQ(S::GetClosedBodiesFromSpecObjects(factory_.get(), &topData, zones, made, bodies), E_FAIL);
  EXPECT_EQ(made.Size(), 1);
  EXPECT_EQ(bodies.Size(), 2);
  // Here made is empty and only bodies is not: one list with content is enough to refuse the call,
  // and the empty one stays empty.
  VOQListPtrVOQGeometry none;
  EXPECT_EQ(S::GetClosedBodiesFromSpecObjects(factory_.get(), &topData, zones, none, bodies), E_FAIL);
  EXPECT_EQ(none.Size(), 0);
  // The test is the caller, so it takes the closed body out of the factory. The volume was never
  // in made and belongs to its feature.
  factory_->Remove(made[1]);

  // No zones at all is not an error: the call returns S_OK and both lists stay empty.
  VOQListPtrVOQBody empty;
  EXPECT_EQ(S::GetClosedBodiesFromSpecObjects(factory_.get(), &topData, VOQListValVOQISpecObject_var(), none, empty),
            S_OK);
  EXPECT_EQ(empty.Size(), 0);
}

// --- Boxes and activated zones ------------------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, TheBoxOfTheFeaturesWithGeometry) {
  VOQListValVOQISpecObject_var features;
  features.Append(Holding(Cube(-1, 2)));
  features.Append(nullptr);
  features.Append(Make());
  features.Append(Holding(Square(5)));
  VOQMathPoint low, high;
  // The cube spans -1 to 2 on each axis, the square 0 to 10 in x and y at z = 5. Their union runs
  // from (-1, -1, -1) to (10, 10, 5); the null entry and the feature without result are skipped.
  ASSERT_EQ(S::GetBoundingBox(features, low, high), S_OK);
  EXPECT_EQ(low, VOQMathPoint(-1, -1, -1));
  EXPECT_EQ(high, VOQMathPoint(10, 10, 5));

  struct Case {
    const char* why;
    VOQListValVOQISpecObject_var features;
  } cases[] = {{"an empty list", {}},
               {"features without geometry", {Make(), nullptr}},
               {"an empty cloud body has no limits", {Holding(factory_->CreateCldBody())}}};
  for (const Case& c : cases) {
    // Both corners start away from the origin, so the zeros checked below must have been written
    // by the failing call.
    low = high = VOQMathPoint(7, 7, 7);
    EXPECT_EQ(S::GetBoundingBox(c.features, low, high), E_FAIL) << c.why;
    EXPECT_EQ(low, VOQMathPoint(0, 0, 0)) << c.why;
    EXPECT_EQ(high, VOQMathPoint(0, 0, 0)) << c.why;
  }
}

TEST_F(VOQTrnFeatureServicesTest, AZoneIsActivatedWhenSomePointsAreNot) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldCloud* cloud = factory_->CreateCldCloud(body);
  for (int i = 0; i < 3; ++i) cloud->AddPoint(i, 0, 0);
  body->AddCell(cloud);
  VOQISpecObject_var feature = Holding(body);
  EXPECT_EQ(S::ActivatedZone(feature), 0);
  // Point numbers start at 1, so this is the middle one of the three. One inactive point is enough
  // to turn the answer from 0 to 1.
  cloud->SetPointActive(2, false);
  EXPECT_EQ(S::ActivatedZone(feature), 1);
  EXPECT_EQ(S::ActivatedZone(Holding(Cube(0, 1))), 0) << "no cloud body";
  EXPECT_EQ(S::ActivatedZone(nullptr), 0);
}

// --- Cell colours, names and survey points -------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, ColourAndNameOfACell) {
  VOQCldPolygon* cell = nullptr;
  // Only the cell is needed. The body returned is not kept here, but it stays in the factory and
  // the cell with it.
  Square(0, &cell);
  // The outputs start at 9 and the name at "old", so that a cell without attributes is seen to
  // reset all of them.
  unsigned char r = 9, g = 9, b = 9, hasColor = 9, hasName = 9;
  VOQUnicodeString name("old");
  S::GetCellColorAndName(cell, r, g, b, hasColor, name, hasName);
  EXPECT_EQ((std::array<int, 5>{r, g, b, hasColor, hasName}), (std::array<int, 5>{0, 0, 0, 0, 0}))
      << "no attributes yet";
  EXPECT_EQ(name, "");

  EXPECT_EQ(S::SetCellName(cell, "Zone"), E_FAIL) << "no attributes to hold the name";
  EXPECT_EQ(S::SetCellColor(cell, 1, 2, 3), E_FAIL);
  // From here on the cell has attributes, made by this call. SetCellName and SetCellColor do not
  // make them, which is why both failed just above.
  ASSERT_NE(VOQCldCellAttributes::GetCellAttributes(cell, 1), nullptr);

  // Even a cell that has attributes refuses an empty name, so a name once set cannot be cleared
  // with an empty text.
  EXPECT_EQ(S::SetCellName(cell, ""), E_INVALIDARG) << "an empty name, valid cell";
  EXPECT_EQ(S::SetCellName(nullptr, "Zone"), E_INVALIDARG);
  EXPECT_EQ(S::SetCellColor(nullptr, 1, 2, 3), E_INVALIDARG);
  S::GetCellColorAndName(cell, r, g, b, hasColor, name, hasName);
  EXPECT_EQ((std::array<int, 2>{hasColor, hasName}), (std::array<int, 2>{0, 0})) << "attributes with nothing set";

  EXPECT_EQ(S::SetCellName(cell, "Zone"), S_OK);
  EXPECT_EQ(S::SetCellColor(cell, 10, 20, 30), S_OK);
  S::GetCellColorAndName(cell, r, g, b, hasColor, name, hasName);
  EXPECT_EQ((std::array<int, 5>{r, g, b, hasColor, hasName}), (std::array<int, 5>{10, 20, 30, 1, 1}));
  EXPECT_EQ(name, "Zone");
  unsigned char dr = 0, dg = 0, db = 0;
  // SetCellColor writes the colour in two places, the attributes and the display.
  // GetCellColorAndName reads the attributes, so the displayed colour has to be checked on its
  // own.
  ASSERT_EQ(VOQICldVisUtilitiesUniCell_var(cell)->GetColor(dr, dg, db), S_OK);
  EXPECT_EQ((std::array<int, 3>{dr, dg, db}), (std::array<int, 3>{10, 20, 30})) << "the displayed colour too";

  cell->HideInterface(VOQICldVisUtilitiesUniCell::ClassId());
  // The attributes are written although the display cannot be coloured, so E_FAIL does not mean
  // that nothing changed: the next read returns the new colour.
  EXPECT_EQ(S::SetCellColor(cell, 40, 50, 60), E_FAIL) << "no display to colour";
  S::GetCellColorAndName(cell, r, g, b, hasColor, name, hasName);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{40, 50, 60})) << "the attribute colour stays set";

  S::GetCellColorAndName(nullptr, r, g, b, hasColor, name, hasName);
  EXPECT_EQ((std::array<int, 5>{r, g, b, hasColor, hasName}), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST_F(VOQTrnFeatureServicesTest, SurveyPointsAreTheActiveMarkedPoints) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
  for (int i = 0; i < 6; ++i) polygon->AddVertex({double(i), double(i % 2), 0});
  // The two triangles use vertices 2 to 6 and leave vertex 1 free, so that it can be removed
  // below. The removal does not renumber the others: five points are active, with numbers 2 to 6.
  polygon->AddTriangle(2, 3, 4);
  polygon->AddTriangle(4, 5, 6);
  ASSERT_EQ(polygon->RemoveVertex(1), S_OK);  // unused, inactive from now on

  // Starts with an entry, to show that the list is emptied and not added to when there are no
  // marks.
  VOQRawCollint indices{42};
  S::GetNumSurveyPoints(polygon, indices);
  EXPECT_EQ(indices.Size(), 0) << "no marks: emptied";

  // The identifier of the attribute is set up first, because CreateAttribute is given its address
  // on the next line.
  VOQCldSurveyPntAttr::VOQZEKAttrIdSecureInit();
  auto* marks = static_cast<VOQCldSurveyPntAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID));
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(polygon->PutAttribute(marks), 1);
  const int values[6] = {1, 1, 2, 1, 0, 1};  // vertex 1 marked but removed; 3 marked 2
  // Marks are set by vertex number from 1, hence the i - 1 into values. Only a mark of exactly 1
  // counts: vertex 1 is inactive, 3 carries 2 and 5 carries 0, which leaves 2, 4 and 6.
  for (int i = 1; i <= 6; ++i) marks->SetAttribute(i, values[i - 1]);
  S::GetNumSurveyPoints(polygon, indices);
  // The last number, 6, lies beyond the count of active points (5): it is looked at all the
  // same.
  EXPECT_EQ(indices.data(), (std::vector<int>{2, 4, 6}));

  indices = {42};
  S::GetNumSurveyPoints(nullptr, indices);
  EXPECT_EQ(indices.Size(), 0);
}

// --- Symbols and redraws -------------------------------------------------------------------

TEST_F(VOQTrnFeatureServicesTest, TheSymbolOfTheFeaturesPoints) {
  VOQISpecObject_var feature = Make();
  // The star is neither the default nor the symbol set below, so it shows whether GetSymbol wrote
  // a value or left the variable alone.
  VOQSymbolType symbol = VOQSymbolStar;
  S::GetSymbol(feature, symbol);
  EXPECT_EQ(symbol, VOQSymbolCross) << "the host's default";

  VOQVisPropertiesValues dot;
  dot.SetSymbolType(VOQSymbolDot);
  ASSERT_EQ(VOQIVisProperties_var(feature)->SetPropertiesAtt(dot, VOQVPSymbol, VOQVPPoint), S_OK);
  S::GetSymbol(feature, symbol);
  EXPECT_EQ(symbol, VOQSymbolDot);

  symbol = VOQSymbolStar;
  {
    // The guard ends with the block, so that the reads after it are judged by the hidden interface
    // and the null feature, not by this fault.
    VOQFaultGuard fault("VOQIVisProperties::GetPropertiesAtt");
    S::GetSymbol(feature, symbol);
    EXPECT_EQ(symbol, VOQSymbolStar) << "a failed read leaves it";
  }
  feature->HideInterface(VOQIVisProperties::ClassId());
  S::GetSymbol(feature, symbol);
  EXPECT_EQ(symbol, VOQSymbolStar) << "no visual properties";
  S::GetSymbol(nullptr, symbol);
  EXPECT_EQ(symbol, VOQSymbolStar);
}

TEST_F(VOQTrnFeatureServicesTest, RedrawsGoToTheFeaturesNotifierWithTheObject) {
  VOQISpecObject_var feature = Make();
  VOQCldBody* body = Square(0);
  S::RedrawObject(feature, body);
  // A null object is still passed on: the notifier records it as a second entry.
  S::RedrawObject(feature, nullptr);
  // The redraws are recorded by the implementation class, not by the interface, hence the cast.
  // The handle is a temporary, so this pointer holds no reference of its own and relies on the
  // feature staying alive.
  auto* notifier = dynamic_cast<VOQMMNotifierExt*>(VOQIMMNotifier_var(feature).get());
  ASSERT_NE(notifier, nullptr);
  EXPECT_EQ(notifier->GetRedrawnObjects(), (std::vector<const VOQBaseUnknown*>{body, nullptr}));
  feature->HideInterface(VOQIMMNotifier::ClassId());
  S::RedrawObject(feature, body);
  S::RedrawObject(nullptr, body);
  // The count is still that of the first two calls: neither the feature without notifier nor the
  // null feature added an entry.
  EXPECT_EQ(notifier->GetRedrawnObjects().size(), 2u);
}

// --- Colour levels of the deviation analysis ----------------------------------------------

// A terrain surface as the colour levels read it: its tolerance, its zones with their
// tolerances, whether it is built outside them, and its deviation analysis.
class VOQSurfaceForLevels : public VOQITrnTerrainSurface {
 public:
  // The interface demands these three setters, but the colour levels only read the surface.
  HRESULT SetToleranceParm(const VOQIZvrParm_var&) override { return E_NOTIMPL; }
  HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var&) override { return E_NOTIMPL; }
  HRESULT SetMappingMode(int) override { return E_NOTIMPL; }
  // An empty tolerance stands for one that cannot be read: the call fails and leaves value as it
  // was.
  HRESULT GetTolerance(double& value) override {
    if (!tolerance) return E_FAIL;
    value = *tolerance;
    return S_OK;
  }
  // Each tolerance is appended along with a zone, so the two lists keep the same length. The same
  // feature serves for all zones, as only the tolerances matter to the levels.
  HRESULT GetWorkingZones(VOQListValVOQISpecObject_var& zones, VOQRawColldouble& tolerances) override {
    for (double t : zoneTolerances) {
      zones.Append(zone);
      tolerances.Append(t);
    }
    return S_OK;
  }
  HRESULT GetOutsideWZStatus(unsigned char& status) override {
    status = outside;
    return S_OK;
  }
  // A missing analysis gives both a null handle and E_FAIL, so a caller that looks at either one
  // sees it.
  HRESULT GetDeviationAnalysis(VOQICldDistAnalysis_var& value) override {
    value = analysis;
    return analysis ? S_OK : E_FAIL;
  }
  std::optional<double> tolerance;
  std::vector<double> zoneTolerances;
  unsigned char outside = 0;
  VOQISpecObject_var zone;
  VOQICldDistAnalysis_var analysis;
};

class VOQDeviationLevelsTest : public VOQTrnFeatureServicesTest {
 protected:
  // The base set-up comes first because Make needs the document. The record of display updates is
  // static and may hold entries of an earlier test, so it is cleared before anything is measured.
  void SetUp() override {
    VOQTrnFeatureServicesTest::SetUp();
    VOQCldDistServices::ClearVisuUpdates();
    surface_ = new VOQSurfaceForLevels;
    analysis_ = Make("TrnDistAnalysis");
    map_ = Make("CldColorMap", "VOQCldAnalysis.feat");
    ASSERT_TRUE(analysis_ && map_);
    ASSERT_EQ(analysis_->SetColorMap(VOQISpecObject_var(map_)), S_OK);
    surface_->analysis = analysis_;
    surface_->zone = Make();
  }
  void TearDown() override {
    surface_->Release();  // before the document takes its features away
    // These handles are members and would otherwise outlast the document, which the base TearDown
    // releases at the end.
    analysis_ = nullptr;
    map_ = nullptr;
    VOQCldDistServices::ClearVisuUpdates();
    VOQTrnFeatureServicesTest::TearDown();
  }
  void Update() {
    S::UpdateDistAnalysisForTerrainSurface(VOQITrnTerrainSurface_var(static_cast<VOQITrnTerrainSurface*>(surface_)));
  }
  // n colours lie between n + 1 levels: the levels {0, 5, 8} bound two colours. A level that
  // cannot be read shows up as -1.
  std::vector<double> Levels() {
    int n = 0;
    map_->GetNbColors(n);
    std::vector<double> levels;
    for (int i = 1; i <= n + 1; ++i) {
      double level = -1;
      map_->GetLevel(i, level);
      levels.push_back(level);
    }
    return levels;
  }
  std::array<int, 4> Colour(int i) {
    std::array<int, 4> c{-1, -1, -1, -1};
    map_->GetColor(i, c.data());
    return c;
  }
  VOQSurfaceForLevels* surface_ = nullptr;
  VOQICldDistAnalysis_var analysis_;
  VOQICldColorMap_var map_;
};

TEST_F(VOQDeviationLevelsTest, LevelsRunFromZeroToEachToleranceThenToTheUpperValue) {
  // The levels are 0, the sorted tolerances, then the upper value if it exceeds the last
  // tolerance. Zones {12, 2, 12} with the surface's 7 give {0, 2, 7, 12}, and 10 is not added as
  // it lies below 12. An upper value of 8 above a zone of 5 is added, while 4 equal to a tolerance
  // of 4 is not. A tolerance that cannot be read counts as 0 and is kept beside the starting 0,
  // hence {0, 0, 6}.
  struct Case {
    const char* why;
    std::optional<double> tolerance;
    std::vector<double> zones;
    unsigned char outside;
    double upper;
    std::vector<double> levels;
  } cases[] = {
      {"one zone of 5 above the deviations", 1.0, {5}, 0, 3, {0, 5}},
      {"one zone of 5, deviations up to 8", 1.0, {5}, 0, 8, {0, 5, 8}},
      {"zones sorted without duplicates, with the surface's when built outside", 7.0, {12, 2, 12}, 1, 10,
       {0, 2, 7, 12}},
      {"the surface's own is left out inside the zones", 7.0, {12, 2}, 0, 10, {0, 2, 12}},
      {"no zone: the surface's tolerance", 4.0, {}, 1, 4, {0, 4}},
      {"no tolerance to read: 0", std::nullopt, {}, 0, 6, {0, 0, 6}},
  };
  for (const Case& c : cases) {
    surface_->tolerance = c.tolerance;
    surface_->zoneTolerances = c.zones;
    surface_->outside = c.outside;
    ASSERT_EQ(map_->SetRange(0.0, c.upper), S_OK);
    // All cases share one map. Imposed levels are switched off before each update, so that the 1
    // read afterwards comes from this update and not from the case before.
    ASSERT_EQ(map_->SetImposedLevels(0), S_OK);
    Update();
    EXPECT_EQ(Levels(), c.levels) << c.why;
    int imposed = -1, edit = -1;
    map_->GetImposedLevels(imposed);
    map_->GetLevelEdit(edit);
    EXPECT_EQ(imposed, 1) << c.why;
    EXPECT_EQ(edit, 0) << c.why << ": the edit is closed";
  }
}

TEST_F(VOQDeviationLevelsTest, ASingleIntervalIsColouredAsWithinTolerance) {
  surface_->tolerance = 1.0;
  surface_->zoneTolerances = {5};
  // With the one zone at 5 and the surface not built outside it, the upper value 8 gives the
  // levels {0, 5, 8}, so two intervals.
  map_->SetRange(0.0, 8.0);
  Update();
  EXPECT_EQ(Colour(1), (std::array<int, 4>{0, 0, 255, 0})) << "two intervals keep the map's colours";
  EXPECT_EQ(Colour(2), (std::array<int, 4>{0, 255, 0, 0}));
  // The upper value 3 now lies below the zone's 5, which leaves the single interval from 0 to 5.
  // Three colours with a red first one are set beforehand, so the green and the smaller number
  // must both come from the update.
  map_->SetRange(0.0, 3.0);
  map_->SetNbColors(3);
  const int red[4] = {255, 0, 0, 0};
  map_->SetColor(1, red);
  Update();
  EXPECT_EQ(Levels(), (std::vector<double>{0, 5}));
  EXPECT_EQ(Colour(1), (std::array<int, 4>{0, 255, 0, 0}));
}

TEST_F(VOQDeviationLevelsTest, TheMapIsRefreshedThenTheAnalysisAndItsMapRedrawn) {
  surface_->tolerance = 1.0;
  int before = 0;
  // The map counts its refreshes from its creation, so only the difference made by the update is
  // compared.
  map_->GetNbRefreshes(before);
  Update();
  int after = 0;
  map_->GetNbRefreshes(after);
  EXPECT_EQ(after, before + 1);
  const std::vector<VOQCldDistServices::VisuUpdate> updates = VOQCldDistServices::GetVisuUpdates();
  // The updates are recorded in the order of the calls: the analysis must come first, then its
  // colour map. Exactly two entries also rules out redrawing either of them twice.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].operation, "UpdateDistAnalysisVisu");
  EXPECT_EQ(updates[0].analysis, analysis_.get());
  EXPECT_EQ(updates[0].first, 0);
  EXPECT_EQ(updates[1].operation, "UpdateColorMapVisu");
  EXPECT_EQ(updates[1].analysis, analysis_.get());
  EXPECT_EQ((std::array<int, 2>{updates[1].first, updates[1].second}), (std::array<int, 2>{1, 1}));
}

TEST_F(VOQDeviationLevelsTest, NothingWithoutAnalysisOrColourMap) {
  surface_->tolerance = 1.0;
  surface_->zoneTolerances = {5};
  const std::vector<double> untouched = Levels();
  S::UpdateDistAnalysisForTerrainSurface(nullptr);
  surface_->analysis = nullptr;
  Update();  // no deviation analysis
  surface_->analysis = analysis_;
  // Make gives a plain terrain element, so the analysis does have a feature as its map, but one
  // without the colour map interface.
  analysis_->SetColorMap(Make());
  Update();  // a colour map that is not one
  analysis_->SetColorMap(nullptr);
  Update();  // no colour map
  {
    // The true map is put back before the fault is armed, so that the failed read is the only
    // reason left for doing nothing.
    analysis_->SetColorMap(VOQISpecObject_var(map_));
    VOQFaultGuard fault("VOQICldDistAnalysis::GetColorMap");
    Update();  // the map cannot be read
  }
  // One check covers the five calls above: a change made by any of them would show here, though
  // not which of them made it.
  EXPECT_EQ(Levels(), untouched);
  EXPECT_TRUE(VOQCldDistServices::GetVisuUpdates().empty());
}

// --- Display modes, numbers and the test switch ---------------------------------------------

std::array<int, 14> Flags(int mode) {
  std::array<unsigned char, 14> f;
  // A flag that DisplayModeToParams does not write would show as 7 instead of passing for 0.
  f.fill(7);
  // f[k] receives flag k + 1, which is bit k + 1 of the mode: the array is numbered from 0 and the
  // flags from 1.
  S::DisplayModeToParams(mode, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]);
  std::array<int, 14> out;
  for (int k = 0; k < 14; ++k) out[static_cast<std::size_t>(k)] = f[static_cast<std::size_t>(k)];
  return out;
}

int Mode(const std::array<int, 14>& f) {
  // Takes the flags in the order in which Flags returns them, so Mode(Flags(m)) gives m back as
  // long as bit 0 and the bits above 14 are clear. A mode of 1 would come back as 0.
  return S::ParamsToDisplayMode(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]);
}

TEST(TrnFeatureServicesDisplayModes, BitKStandsForFlagK) {
  const std::array<int, 14> none{};
  std::array<int, 14> first{};
  first[0] = 1;
  std::array<int, 14> all;
  all.fill(1);
  struct Case {
    const char* why;
    int mode;
    std::array<int, 14> flags;
  } cases[] = {
      {"bit 0 carries no flag", 1, none},
      {"bit 1 is flag 1", 2, first},
      {"bits 1 to 14", 0x7FFE, all},
      {"bits above 14 carry no flag", 1 << 15 | 1 << 20, none},
      {"every bit", -1, all},
  };
  for (const Case& c : cases) EXPECT_EQ(Flags(c.mode), c.flags) << c.why;

  EXPECT_EQ(Mode(first), 2);
  EXPECT_EQ(Mode(none), 0);
  EXPECT_EQ(Mode(all), 0x7FFE);
  // Index 13 is flag 14 and index 3 is flag 4, so the mode is 16384 + 16 = 16400. A negative value
  // sets its own bit only and does not spill into the others.
  std::array<int, 14> anyValue{};
  anyValue[13] = -5;
  anyValue[3] = 2;
  EXPECT_EQ(Mode(anyValue), 1 << 14 | 1 << 4) << "any value but 0 sets the flag";
  // The watershed's display mode: ridges, valleys, slopes, basins, catchments.
  for (int mode : {0, 2, 0x02 | 0x04 | 0x08 | 0x10 | 0x40, 0x80, 0x7FFE})
    EXPECT_EQ(Mode(Flags(mode)), mode) << mode;
}

TEST(TrnFeatureServicesNumbers, TextsWithADecimalPointReadTheSameUnderEveryLocale) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"2.5", 2.5}, {"-1e3", -1000.0}, {"0.125 mm", 0.125}, {"7", 7.0}, {"abc", 0.0}, {"", 0.0}};
  // Reading stops at the first character that cannot belong to the number, so "0.125 mm" gives
  // 0.125; a text without a number gives 0, with nothing to tell it from a true zero.
  for (const Case& c : cases) EXPECT_EQ(S::ConvertToDouble(c.text), c.value) << c.text;
  // Set only after the first loop, which has read the texts under the starting locale. A reader
  // that followed the decimal comma would stop at the point and read "2.5" as 2.
  VOQCommaLocale comma;
  // Skipping ends the test here, so on a machine without such a locale only the first loop has
  // been checked.
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  for (const Case& c : cases) EXPECT_EQ(S::ConvertToDouble(c.text), c.value) << c.text << " under " << comma.Name();
}

// Sets or unsets "UvtModeForTRN" and the replay mode for its lifetime.
class UvtSwitch {
 public:
  UvtSwitch(bool replaying, const char* value) {
    // The text is copied because the pointer from getenv may no longer be valid once setenv or
    // unsetenv has run. An empty saved_ means the variable was not set, which differs from being
    // set to an empty text.
    if (const char* v = std::getenv("UvtModeForTRN")) saved_ = v;
    if (value)
      ::setenv("UvtModeForTRN", value, 1);
    else
      ::unsetenv("UvtModeForTRN");
    VOQCldResTrace::SetUVTReplayMode(replaying);
  }
  ~UvtSwitch() {
    // The replay mode is switched off and not restored, as its former state is not kept; the
    // variable below does get its earlier value back, or is unset again.
    VOQCldResTrace::SetUVTReplayMode(false);
    if (saved_)
      ::setenv("UvtModeForTRN", saved_->c_str(), 1);
    else
      ::unsetenv("UvtModeForTRN");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(TrnFeatureServicesTestMode, BothTheReplayAndTheVariableAreNeeded) {
  // Only the presence of the variable counts, not its text: with the replay on, "" and "no"
  // authorize the mode just as "1" does. Neither condition is enough alone.
  struct Case {
    bool replaying;
    const char* value;
    unsigned char authorized;
  } cases[] = {{false, nullptr, 0}, {false, "1", 0}, {true, nullptr, 0}, {true, "1", 1}, {true, "", 1}, {true, "no", 1}};
  for (const Case& c : cases) {
    // Lives for one turn of the loop, so the environment is restored before the next case sets its
    // own.
    UvtSwitch set(c.replaying, c.value);
    EXPECT_EQ(S::IsUVTModeAuthorized(), c.authorized) << c.replaying << " " << (c.value ? c.value : "unset");
  }
}

}  // namespace
