// The civil feature services: instantiation, feature extensions by key, representation
// references and applicative containers, parameters of attributes, pointed elements.
#include <gtest/gtest.h>

#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatContainer.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQIParmAsStored.h"
#include "VOQIZvrParmFactory.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQParmDictionary.h"
#include "VOQTopData.h"
#include "VOQWire.h"

namespace {

// Each test gets a new document, and the static services are tried on features made in it, on
// their attribute accessors and keys, and on the containers and references reached from them.
// SetUp records how many objects are alive and TearDown expects the same number again, so a
// reference that a service or a test fails to give back shows up as a failure. A test therefore
// keeps its handles in locals, which are gone before TearDown runs. Failure paths are reached with
// bad arguments or with a fault guard that names the service and acts for its scope.
class CivilFeatureServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Looked up before the count is taken: whatever the dictionary creates on first use and keeps
    // is then part of the starting number and does not look like a leak.
    VOQParmDictionary::FindMagnitude("LENGTH");
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
  }
  void TearDown() override {
    // The document goes first because it and the features it holds count as live objects;
    // comparing before this release would fail each test.
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  VOQISpecObject_var Make(const char* type, const char* catalog) {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  // Attach takes over the reference that GetAttrKey hands out, without adding one, so the handle's
  // own release is enough to bring the live count back.
  static VOQISpecAttrKey_var Key(VOQISpecAttrAccess* access, const char* name) {
    VOQISpecAttrKey_var k;
    k.Attach(access->GetAttrKey(name));
    return k;
  }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

TEST_F(CivilFeatureServices, InstantiationMakesCatalogFeaturesInTheGivenContainer) {
  VOQISpecObject_var surface = Make("TrnSurface", "VeltrixPhase2.feat");
  ASSERT_TRUE(surface);
  // Both sides are compared as VOQIContainer pointers, since one object can have different
  // addresses through different base classes.
  EXPECT_EQ(surface->GetFeatContainer().get(), static_cast<VOQIContainer*>(document_->GetFeatContainer()));
  // An unknown catalog gives a null handle and no error code, so callers have to test the handle.
  EXPECT_FALSE(Make("TrnSurface", "Nowhere.feat"));
  EXPECT_FALSE(VOQCivilFeatureServices::InstanciateFeature(nullptr, "TrnSurface", "VeltrixPhase2.feat"));
  EXPECT_FALSE(VOQCivilFeatureServices::InstanciateFeature(surface, "TrnSurface", "VeltrixPhase2.feat"))
      << "a feature is no container";
  // The same request succeeded at the start of this test, so the null handle can only come from
  // the armed point.
  VOQFaultGuard fail("VOQCivilFeatureServices::InstanciateFeature");
  EXPECT_FALSE(Make("TrnSurface", "VeltrixPhase2.feat"));
}

TEST_F(CivilFeatureServices, TheImageMappingExtensionIsAddedOnceToATerrain) {
  VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecObject_var mapping, again;
  // The key holds the extension type and its catalog, each in backquotes and joined by @; the type
  // read back below is its first part.
  const char* key = "`TrnImageMapping`@`Dunmere.feat`";
  ASSERT_EQ(VOQCivilFeatureServices::AddFeatureExtension(terrain, key, mapping), S_OK);
  EXPECT_STREQ(mapping->GetType(), "TrnImageMapping");
  // A second add answers S_FALSE but still fills the output with the extension already there, so a
  // caller testing SUCCEEDED gets a usable handle in both cases.
  EXPECT_EQ(VOQCivilFeatureServices::AddFeatureExtension(terrain, key, again), S_FALSE);
  EXPECT_EQ(again.get(), mapping.get());
  VOQISpecObject_var none;
  EXPECT_EQ(VOQCivilFeatureServices::AddFeatureExtension(nullptr, key, none), E_FAIL);
  {
    // The terrain already has the extension, yet the armed point still gives E_FAIL instead of
    // S_FALSE, and the output stays null as checked after the block.
    VOQFaultGuard fail("VOQCivilFeatureServices::AddFeatureExtension");
    EXPECT_EQ(VOQCivilFeatureServices::AddFeatureExtension(terrain, key, none), E_FAIL);
  }
  EXPECT_FALSE(none);
  EXPECT_EQ(VOQCivilFeatureServices::GetFeatureExtension(terrain, key, none), S_OK);
  EXPECT_EQ(none.get(), mapping.get());
}

TEST_F(CivilFeatureServices, TheApplicativeContainerIsFoundFromAnyFeatureOfTheDocument) {
  VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
  // The way to an applicative container has two steps: from the feature to the representation
  // reference, then from that reference to the container by its name.
  VOQIPLMNavRepReference_var reference = VOQCivilFeatureServices::GetPLMNavRepReferenceFromFeature(terrain);
  ASSERT_TRUE(reference);
  VOQIContainer_var container;
  ASSERT_EQ(VOQCivilFeatureServices::GetContFromRepRef(reference, "TrnDataExtensionCont", container), S_OK);
  VOQISpecObject_var image = VOQCivilFeatureServices::InstanciateFeature(container, "TrnImageMappingInternal", "Dunmere.feat");
  ASSERT_TRUE(image);
  // The image lives in the applicative container, not in the document's feature container, but it
  // still answers the same document.
  EXPECT_EQ(image->GetFeatContainer().get(), container.get());
  EXPECT_EQ(image->GetDocument().get(), static_cast<VOQBaseUnknown*>(document_));
  VOQIContainer_var none;
  EXPECT_EQ(VOQCivilFeatureServices::GetContFromRepRef(nullptr, "TrnDataExtensionCont", none), E_FAIL);
  // Remove takes the terrain out of its container while the local handle keeps the object alive,
  // so the service meets a valid feature from which no document can be reached.
  document_->GetFeatContainer()->Remove(terrain);
  EXPECT_FALSE(VOQCivilFeatureServices::GetPLMNavRepReferenceFromFeature(terrain)) << "a feature without document";
}

TEST_F(CivilFeatureServices, ParametersOfAttributesShowAndChangeTheAttributeValue) {
  VOQISpecObject_var watershed = Make("TrnWatershed", "Dunmere.feat");
  VOQISpecAttrAccess_var access = watershed.get();
  VOQISpecAttrKey_var depth = Key(access, "DepthThreshold");
  // The attribute holds model units, millimetres for a length, while the parameter's Value answers
  // metres: 250.0 stored reads as 0.25.
  access->SetDouble(depth, 250.0);
  VOQIZvrParm_var parm;
  ASSERT_EQ(VOQCivilFeatureServices::GetZvrParm(access, depth, parm), S_OK);
  EXPECT_EQ(parm->GetParmType(), VOQZvr::Length);
  EXPECT_DOUBLE_EQ(parm->Value(), 0.25) << "250 mm in metres";
  // Assigning the raw pointer to a handle of another type asks the object for that interface and
  // leaves null if it has none, hence the check before use.
  VOQIParmAsStored_var stored = parm.get();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ValueStored(), 250.0);
  // Valuating the parameter writes through to the attribute: 12.5 in model units is stored as
  // 12.5, with no conversion.
  EXPECT_EQ(stored->ValuateInModelUnits(12.5), S_OK);
  EXPECT_EQ(access->GetDouble(depth), 12.5);
  // The parameter's name is the feature's name, here the type with a number, then a backslash and
  // the attribute name.
  EXPECT_STREQ(parm->GetName().ConvertToChar(), "TrnWatershed.1\\DepthThreshold");

  double value = 0;
  // Flag 1 reads in model units, so the 12.5 just stored comes back unchanged; flag 0 below
  // converts, and 0.5 m is stored as 500 mm.
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrDoubleValue(access, depth, value, 1), S_OK);
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(VOQCivilFeatureServices::SetZvrDoubleValue(access, depth, 0.5, 0), S_OK);
  EXPECT_EQ(access->GetDouble(depth), 500.0) << "flag 0 takes SI values";

  VOQIZvrParm_var none;
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrParm(access, Key(access, "Colors"), none), E_FAIL);
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrParm(access, nullptr, none), E_FAIL);
  EXPECT_FALSE(none);
}

TEST_F(CivilFeatureServices, AParameterAttributeAnswersTheParameterItHolds) {
  VOQISpecObject_var surface = Make("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecAttrAccess_var access = surface.get();
  VOQISpecAttrKey_var key = Key(access, "ToleranceParm");
  VOQIZvrParm_var parm;
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrParm(access, key, parm), E_FAIL) << "no parameter yet";
  // Starting from -1, which no successful read here would give, shows that a failed read leaves
  // the caller's value alone.
  double value = -1;
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrDoubleValue(access, key, value), E_FAIL);
  EXPECT_EQ(value, -1);
  VOQIZvrParmFactory_var factory = document_->GetFeatContainer();
  // CreateLength takes metres, so 0.01 is 10 mm. The read below passes no flag and gets 10.0,
  // which shows that model units are the default.
  VOQIZvrParm_var tolerance = factory->CreateLength("Tolerance", 0.01);
  access->SetSpecObject(key, tolerance);
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrParm(access, key, parm), S_OK);
  // For an attribute that holds a parameter the service answers that very object, not a new
  // parameter standing for the attribute.
  EXPECT_EQ(parm.get(), tolerance.get());
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrDoubleValue(access, key, value), S_OK);
  EXPECT_DOUBLE_EQ(value, 10.0);
  // Corners of an image start unvalued: nothing to read until written.
  VOQISpecObject_var image = Make("TrnImageMappingInternal", "Dunmere.feat");
  VOQISpecAttrAccess_var imageAccess = image.get();
  VOQISpecAttrKey_var corner = Key(imageAccess, "UpperLeftX");
  // Reading an attribute without a value fails, but writing it is allowed and gives it its first
  // value. Write and read both use the default unit, so 651000 comes back as it went in.
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrDoubleValue(imageAccess, corner, value), E_FAIL);
  EXPECT_EQ(VOQCivilFeatureServices::SetZvrDoubleValue(imageAccess, corner, 651000.0), S_OK);
  EXPECT_EQ(VOQCivilFeatureServices::GetZvrDoubleValue(imageAccess, corner, value), S_OK);
  EXPECT_EQ(value, 651000.0);
}

TEST_F(CivilFeatureServices, PointedElementsAreTheTargetsOfExternalLinks) {
  VOQISpecObject_var import = Make("TrnGeolocatedImport", "VeltrixPhase2.feat");
  VOQISpecObject_var target = Make("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecAttrAccess_var access = import.get();
  VOQISpecAttrKey_var azimuth = Key(access, "Azimuth");
  VOQBaseUnknown_var element;
  EXPECT_EQ(VOQCivilFeatureServices::GetPointedElement(access, azimuth, element), E_FAIL) << "points nowhere";
  // The same attribute and key failed just before; only the link set here makes the difference, so
  // the answer depends on the attribute's content and not on its type alone.
  access->SetPointedElement(azimuth, target);
  EXPECT_EQ(VOQCivilFeatureServices::GetPointedElement(access, azimuth, element), S_OK);
  EXPECT_EQ(element.get(), static_cast<VOQBaseUnknown*>(target.get()));
  EXPECT_EQ(VOQCivilFeatureServices::GetPointedElement(access, Key(access, "FileCRSIdentifier"), element), E_FAIL);
}

}  // namespace

namespace {

TEST_F(CivilFeatureServices, AnImportGivesTheReferenceOfThePartItBringsIn) {
  // The imported part lives in a second document. The inner block ends the handles on its objects
  // before that document is released at the end, and the live count in TearDown covers both
  // documents.
  VOQDocument* imported = VOQDocument::Create();
  {
    VOQIPLMNavReference_var part = VOQCivilFeatureServices::GetPLMNavReferenceFromFeature(
        imported->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat"));
    ASSERT_TRUE(part);
    VOQISpecObject_var import = Make("MechanicalImport", "VOQMechanicalModeler.feat");
    VOQIPLMNavReference_var reference;
    EXPECT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(import, reference), E_FAIL)
        << "an import that points at no part";
    // The temporary handle asks the import for its internal interface, through which the link to
    // the part is set; the service then has to find the same reference object.
    ASSERT_EQ(VOQIMechanicalImportInternal_var(import)->SetImportedReference(part), S_OK);
    ASSERT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(import, reference), S_OK);
    EXPECT_EQ(reference.get(), part.get());

    // Filled beforehand, so that a failing call that cleared or replaced its output would be
    // noticed at the comparison below.
    VOQIPLMNavReference_var untouched = part;
    EXPECT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(Make("TrnSurface", "VeltrixPhase2.feat"),
                                                                  untouched),
              E_FAIL)
        << "a terrain of its own part is no import";
    EXPECT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(nullptr, untouched), E_FAIL);
    EXPECT_EQ(untouched.get(), part.get());
    {
      // This fault sits in the interface the service relies on: its failure has to come out as
      // E_FAIL. The block ends it before the service's own point is armed, so each is tried alone.
      VOQFaultGuard fault("VOQIMechanicalImportInternal::GetImportedReference");
      EXPECT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(import, untouched), E_FAIL);
    }
    VOQFaultGuard fault("VOQCivilFeatureServices::GetPartReferenceFromImport");
    EXPECT_EQ(VOQCivilFeatureServices::GetPartReferenceFromImport(import, untouched), E_FAIL);
  }
  imported->Release();
}

}  // namespace

namespace {
TEST_F(CivilFeatureServices, ACurveTessellatesIntoANewBodyOfItsWires) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQBody* curve = VOQBody::Create(factory.get());
  curve->SetSag(0.5);
  curve->AddVertex({9, 9, 9});  // a vertex of no wire is left out
  // With the stray vertex as number 1, these become 2 to 5, with x at 0, 10, 20 and 30. The wires
  // below use those numbers.
  for (int i = 0; i < 4; ++i) curve->AddVertex({10.0 * i, 0, double(i)});
  curve->AddWire({2, 3, 4});
  curve->AddWire({4, 5});
  // Present only to be left out: the new body has to carry wires and no triangles.
  curve->AddTriangle(1, 2, 3);
  VOQISpecObject_var feature = Make("TrnSurface", "VeltrixPhase2.feat");
  feature->SetResult(curve);

  VOQTopData topData;
  // 7 is neither of the two answers, 1 for a new body and 0 for none, so either result proves that
  // the flag was written.
  int flag = 7;
  VOQBody* body = VOQCivilFeatureServices::TessellateSpec(factory.get(), &topData, feature, flag);
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body, curve);
  EXPECT_EQ(flag, 1) << "a new body for the caller";
  EXPECT_TRUE(factory->Contains(body));
  EXPECT_EQ(body->GetSag(), 0.5);
  EXPECT_EQ(body->GetNbTriangles(), 0);
  ASSERT_EQ(body->GetNbDomains(), 2);
  // Vertices are renumbered in the order the wires use them: 2, 3, 4 become 1, 2, 3. In the second
  // wire the old 4 is already 3 and the old 5 becomes 4, the point at x = 30 checked below.
  EXPECT_EQ(dynamic_cast<VOQWire*>(body->GetDomain(1))->GetVertices(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dynamic_cast<VOQWire*>(body->GetDomain(2))->GetVertices(), (std::vector<int>{3, 4}))
      << "a vertex shared by two wires is copied once";
  VOQMathPoint p;
  body->GetVertex(4, p);
  EXPECT_EQ(p.GetX(), 30.0);
  ASSERT_EQ(topData.GetNbReports(), 1);
  EXPECT_STREQ(topData.GetReportOperation(1), "TessellateSpec");

  VOQBody* surface = VOQBody::Create(factory.get());
  surface->AddVertex({0, 0, 0});
  surface->AddVertex({1, 0, 0});
  surface->AddVertex({0, 1, 0});
  surface->AddTriangle(1, 2, 3);
  VOQISpecObject_var withoutWire = Make("TrnSurface", "VeltrixPhase2.feat");
  withoutWire->SetResult(surface);
  VOQISpecObject_var withoutBody = Make("TrnSurface", "VeltrixPhase2.feat");
  // Each row spoils one input of the call that worked above. The report object is null in all of
  // them, and the flag is set back to 7 before each call.
  struct Case {
    const char* why;
    VOQGeoFactory* factory;
    VOQISpecObject_var feature;
  } cases[] = {{"no factory", nullptr, feature},
               {"no feature", factory.get(), nullptr},
               {"a surface", factory.get(), withoutWire},
               {"no result", factory.get(), withoutBody}};
  for (const Case& c : cases) {
    flag = 7;
    EXPECT_EQ(VOQCivilFeatureServices::TessellateSpec(c.factory, nullptr, c.feature, flag), nullptr) << c.why;
    EXPECT_EQ(flag, 0) << c.why;
  }
  VOQFaultGuard fail("VOQCivilFeatureServices::TessellateSpec");
  EXPECT_EQ(VOQCivilFeatureServices::TessellateSpec(factory.get(), nullptr, feature, flag), nullptr);
  // The document keeps these features until TearDown, after the local factory handle has gone, so
  // their results are dropped here while the factory that holds the bodies still exists.
  feature->SetResult(nullptr);
  withoutWire->SetResult(nullptr);
}
}  // namespace
