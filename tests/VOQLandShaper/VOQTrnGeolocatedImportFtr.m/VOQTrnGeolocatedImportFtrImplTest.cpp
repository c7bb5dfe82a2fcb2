// The geolocated-import feature's links to the geolocation of its part: reads, lazy links,
// the file's CRS, and the synchronisation of the links with a geolocation that changed
// between two and three dimensions, on real 2-D and 3-D geolocations.
#include <gtest/gtest.h>

#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQITrnGeolocatedImport.h"
#include "VOQLandShaperExport.h"
#include "VOQOsmExternalServices.h"
#include "VOQPLMNavReference.h"

namespace {

// A fresh document, feature and reference are built for each test. The live-object count taken
// before they exist is compared again in TearDown, so a reference leaked by a test body or by the
// feature's code fails that test.
class GeolocatedImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program reaches the module through interfaces only; asking its marker keeps the
    // module loaded in the program.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnGeolocatedImport",
                                                           "VeltrixPhase2.feat");
    ASSERT_TRUE(feature_);
    // Assigning one handle type to another asks the object for that interface and gives a null
    // handle when it has no answer. The three handles therefore stand for one feature seen through
    // three interfaces.
    import_ = feature_;
    ASSERT_TRUE(import_);
    access_ = feature_;
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    // Attach takes over the reference that GetPLMComponent handed out. A plain assignment would
    // count it once more, and the live count in TearDown would not come back to its start.
    reference_.Attach(component);
    geolocalisable_ = reference_;
  }
  void TearDown() override {
    // The handles must be dropped before the document is released and the objects are counted,
    // because an object still held here would count as a leak.
    geolocalisable_ = nullptr;
    reference_ = nullptr;
    access_ = nullptr;
    import_ = nullptr;
    feature_ = nullptr;
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }

  // The reference's geolocation: 2-D (first 500 m, second 600 m) or 3-D (third 70 m) in
  // model millimetres, azimuth 30°, shifts 7, 8 (and 9) mm.
  void Geolocate(int dimension) {
    // The number of coordinates goes with the CRS: two for the plane one, three for the compound
    // one with heights. Any dimension other than 2 takes the 3-D branch.
    if (dimension == 2) {
      ASSERT_EQ(geolocalisable_->AddGeolocation("EPSG:32631", VOQRawColldouble{500000.0, 600000.0}), S_OK);
    } else {
      ASSERT_EQ(geolocalisable_->AddGeolocation("EPSG:2154+5720", VOQRawColldouble{500000.0, 600000.0, 70000.0}),
                S_OK);
    }
    VOQIGLExtension_var e;
    geolocalisable_->GetGeolocation(e);
    // The two kinds of geolocation answer different interfaces, so the handle declared in the
    // condition is null for the wrong kind and the other branch is tried. Each kind takes its own
    // number of shifts.
    if (VOQIGLCartesian2DExtension_var e2 = e) {
      e2->SetAzimuth(30.0);
      e2->SetOriginShifts(7.0, 8.0);
    } else if (VOQIGLCartesian3DExtension_var e3 = e) {
      e3->SetAzimuth(30.0);
      e3->SetOriginShifts(7.0, 8.0, 9.0);
    }
  }
  void Regeolocate(int dimension) {
    // The old geolocation goes first and a new one is made in its place. The feature is not told,
    // so its links still follow the old values, which is the stale state that the synchronisation
    // tests start from.
    ASSERT_EQ(geolocalisable_->RemoveGeolocation(), S_OK);
    Geolocate(dimension);
  }
  VOQISpecAttrKey_var Key(const char* name) {
    VOQISpecAttrKey_var k;
    k.Attach(access_->GetAttrKey(name));
    return k;
  }
  // The handle is a temporary that gives up its reference on return, so the result is good for
  // comparing with null or with another address. A test that compares addresses across a relinking
  // must hold the object itself.
  VOQBaseUnknown* Pointed(const char* name) { return access_->GetPointedElement(Key(name)).get(); }
  int Status(const char* name) {
    // The start value of -1 remains if the call writes no status, so a comparison with a status
    // does not rest on an uninitialised number.
    int s = -1;
    VOQOsmExternalServices::SynchronizeStatus(s, access_, Key(name), 0);
    return s;
  }

  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQITrnGeolocatedImport_var import_;
  VOQISpecAttrAccess_var access_;
  VOQIPLMComponent_var reference_;
  VOQIGLGeolocalisable_var geolocalisable_;
};

TEST_F(GeolocatedImport, TheFeatureAnswersTheInterfaceThroughItsRegisteredClass) {
  EXPECT_STREQ(import_->IsA(), "VOQTrnGeolocatedImportFtrImpl");
  EXPECT_TRUE(import_->IsAKindOf("VOQITrnGeolocatedImport"));
}

TEST_F(GeolocatedImport, ATwoDimensionalGeolocationIsReadThroughTheLinks) {
  Geolocate(2);
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  EXPECT_EQ(Pointed("ThirdAxis"), nullptr) << "a 2-D geolocation links seven values";
  EXPECT_EQ(Pointed("ThirdAxisOriginShift"), nullptr);

  // The outputs start at values other than the expected ones, so a read that returned S_OK without
  // writing would still fail the comparisons below.
  bool active = false;
  VOQUnicodeString crs;
  double first = 0.0, second = 0.0, azimuth = 0.0, s1 = 0.0, s2 = 0.0;
  EXPECT_EQ(import_->GetActiveGeolocation(active), S_OK);
  EXPECT_TRUE(active);
  EXPECT_EQ(import_->GetReferencedCRSIdentifier(crs), S_OK);
  EXPECT_EQ(crs, "EPSG:32631");
  EXPECT_EQ(import_->GetFirstAxis(first), S_OK);
  EXPECT_EQ(import_->GetSecondAxis(second), S_OK);
  EXPECT_EQ(import_->GetAzimuth(azimuth), S_OK);
  EXPECT_EQ(import_->GetFirstAxisOriginShift(s1), S_OK);
  EXPECT_EQ(import_->GetSecondAxisOriginShift(s2), S_OK);
  EXPECT_EQ(first, 500000.0);
  EXPECT_EQ(second, 600000.0);
  EXPECT_EQ(azimuth, 30.0);
  EXPECT_EQ(s1, 7.0);
  EXPECT_EQ(s2, 8.0);

  // The third axis points nowhere; a failed read clears its output. The third shift has no
  // value to be lazily linked to.
  double third = 99.0, s3 = 99.0;
  EXPECT_EQ(import_->GetThirdAxis(third), E_FAIL);
  EXPECT_EQ(third, 0.0);
  EXPECT_EQ(import_->GetThirdAxisOriginShift(s3), E_FAIL);
  EXPECT_EQ(s3, 0.0);
  // The failed lazy read must not leave a half-made link behind, hence the second look at an
  // attribute that was already null before it.
  EXPECT_EQ(Pointed("ThirdAxisOriginShift"), nullptr);
}

TEST_F(GeolocatedImport, AThreeDimensionalGeolocationLinksAllNineValues) {
  Geolocate(3);
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  // These are the seven values of a 2-D geolocation plus the third axis and its shift. The name is
  // printed on failure, since the loop would otherwise not tell which link is absent.
  for (const char* name : {"ActiveGeolocation", "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis", "ThirdAxis",
                           "Azimuth", "FirstAxisOriginShift", "SecondAxisOriginShift", "ThirdAxisOriginShift"})
    EXPECT_NE(Pointed(name), nullptr) << name;
  double third = 0.0, s3 = 0.0;
  EXPECT_EQ(import_->GetThirdAxis(third), S_OK);
  EXPECT_EQ(import_->GetThirdAxisOriginShift(s3), S_OK);
  EXPECT_EQ(third, 70000.0);
  EXPECT_EQ(s3, 9.0);
}

TEST_F(GeolocatedImport, LinkingNeedsAGeolocatedReference) {
  // This runs before any geolocation exists. The refusal has to come before the first attribute is
  // written, which the null link below shows.
  EXPECT_EQ(import_->LinkGeolocation(reference_), E_FAIL) << "no geolocation yet";
  EXPECT_EQ(Pointed("ActiveGeolocation"), nullptr) << "no attribute touched";
  EXPECT_EQ(import_->LinkGeolocation(nullptr), E_FAIL);
  Geolocate(2);
  auto* reference = static_cast<VOQPLMNavReference*>(reference_.get());
  // The geolocation is still there, but the reference no longer answers for it, so linking must
  // fail at the interface query. The interface is shown again so that the next two failures come
  // from their own faults.
  reference->HideInterface(VOQIGLGeolocalisable::ClassId());
  EXPECT_EQ(import_->LinkGeolocation(reference_), E_FAIL);
  reference->ShowInterface(VOQIGLGeolocalisable::ClassId());
  {
    VOQFaultGuard missing("VOQGetGLServices", -1);
    EXPECT_EQ(import_->LinkGeolocation(reference_), E_FAIL);
  }
  {
    // The first failing link ends the linking with its status.
    VOQFaultGuard fail("VOQIGLServices::LinkSecondAxis");
    EXPECT_EQ(import_->LinkGeolocation(reference_), E_FAIL);
    // The order of linking is visible here: the first axis comes before the second, and the
    // azimuth after it. Links made before the failure stay; nothing is rolled back.
    EXPECT_NE(Pointed("FirstAxis"), nullptr);
    EXPECT_EQ(Pointed("SecondAxis"), nullptr);
    EXPECT_EQ(Pointed("Azimuth"), nullptr);
  }
}

TEST_F(GeolocatedImport, AzimuthAndShiftsAreLinkedOnFirstReadThroughTheFirstAxis) {
  Geolocate(3);
  VOQIGLServices_var services = VOQGetGLServices();
  // The service is called directly because LinkGeolocation would link the azimuth and the shifts
  // too, and their reads would then have nothing left to link.
  ASSERT_EQ(services->LinkFirstAxis(reference_, access_, Key("FirstAxis")), S_OK);
  ASSERT_EQ(Pointed("Azimuth"), nullptr);
  double azimuth = 0.0, s3 = 0.0;
  // The azimuth has no link yet, so its read finds the geolocation through the first axis, links
  // the attribute and then returns the value: null before, 30 read, linked after.
  EXPECT_EQ(import_->GetAzimuth(azimuth), S_OK);
  EXPECT_EQ(azimuth, 30.0);
  EXPECT_NE(Pointed("Azimuth"), nullptr) << "linked by the read";
  EXPECT_EQ(Status("Azimuth"), VOQOsmExternalServices::InSync);
  EXPECT_EQ(import_->GetThirdAxisOriginShift(s3), S_OK);
  EXPECT_EQ(s3, 9.0);

  // Plain reads make no link.
  double third = 99.0;
  // The geolocation does have a third axis of 70000, but this getter follows an existing link and
  // makes none, so it fails where the azimuth and the shifts succeed.
  EXPECT_EQ(import_->GetThirdAxis(third), E_FAIL);
  EXPECT_EQ(Pointed("ThirdAxis"), nullptr);

  // Without a first axis to follow, the lazy read fails with the look-up.
  VOQOsmExternalServices::Break(access_, Key("FirstAxis"), 0);
  // The first shift is chosen because it has not been read in this test. The azimuth and the third
  // shift have links of their own by now and would not need the first axis.
  double s1 = 99.0;
  EXPECT_EQ(import_->GetFirstAxisOriginShift(s1), E_FAIL);
  EXPECT_EQ(s1, 0.0);
}

TEST_F(GeolocatedImport, TheFilesCRSIdentifierIsAPlainText) {
  // The text starts filled so that the failed read can be seen to empty it.
  VOQUnicodeString crs = "left over";
  EXPECT_EQ(import_->GetFileCRSIdentifier(crs), E_FAIL) << "empty until an import writes it";
  EXPECT_EQ(crs, "");
  EXPECT_EQ(import_->SetFileCRSIdentifier("EPSG:32632"), S_OK);
  EXPECT_EQ(import_->GetFileCRSIdentifier(crs), S_OK);
  EXPECT_EQ(crs, "EPSG:32632");
  // The identifier of the file is kept on the feature and not linked to the geolocation, so its
  // read must still work when the services cannot be had.
  VOQFaultGuard missing("VOQGetGLServices", -1);
  EXPECT_EQ(import_->GetFileCRSIdentifier(crs), S_OK) << "no geolocation services needed";
}

TEST_F(GeolocatedImport, WithoutServicesEveryGeolocationOperationFails) {
  Geolocate(3);
  // Linking is done before the services are taken away. The links are therefore in place, and the
  // failures below can come only from the missing services.
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  // With -1 the fault is not used up by the first call; the run of operations below needs it to
  // hold until the guard goes out of scope.
  VOQFaultGuard missing("VOQGetGLServices", -1);
  double value = 99.0;
  bool active = true;
  EXPECT_EQ(import_->GetFirstAxis(value), E_FAIL);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(import_->GetActiveGeolocation(active), E_FAIL);
  EXPECT_FALSE(active);
  EXPECT_EQ(import_->GetAzimuth(value), E_FAIL);
  EXPECT_EQ(import_->SynchronizeGeolocation(true), E_FAIL);
}

TEST_F(GeolocatedImport, AFeatureWithoutAttributeAccessFailsItsOperations) {
  VOQISpecObject_var other = VOQCivilFeatureServices::InstanciateFeature(
      document_->GetFeatContainer(), "TrnGeolocatedImport", "VeltrixPhase2.feat");
  // The interface is hidden on this second feature alone, before it is used, so the fixture's own
  // feature keeps its attribute access.
  other->HideInterface(VOQISpecAttrAccess::ClassId());
  VOQITrnGeolocatedImport_var blind = other;
  ASSERT_TRUE(blind) << "made all the same";
  // The reference is geolocated so that the failed linking is due to the feature and not to the
  // reference, which would be refused without a geolocation.
  Geolocate(2);
  VOQUnicodeString crs;
  double value = 0.0;
  EXPECT_EQ(blind->LinkGeolocation(reference_), E_FAIL);
  EXPECT_EQ(blind->GetFirstAxis(value), E_FAIL);
  EXPECT_EQ(blind->SetFileCRSIdentifier("EPSG:4326"), E_FAIL);
  EXPECT_EQ(blind->GetFileCRSIdentifier(crs), E_FAIL);
  EXPECT_EQ(blind->SynchronizeGeolocation(true), E_FAIL);
}

TEST_F(GeolocatedImport, LinksThatAgreeWithTheirGeolocationAreInSync) {
  // A feature with no links has no geolocation to compare with, and that counts as a failure, not
  // as being in sync.
  EXPECT_EQ(import_->SynchronizeGeolocation(false), E_FAIL) << "nothing linked";
  // The second pass links over the seven links left by the 2-D pass, so LinkGeolocation must also
  // replace links whose geolocation has been removed.
  for (int dimension : {2, 3}) {
    if (dimension == 2)
      Geolocate(2);
    else
      Regeolocate(3);
    ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
    EXPECT_EQ(import_->SynchronizeGeolocation(false), S_OK) << dimension << "-D";
    // Asking for changes when nothing has to change is a success too.
    EXPECT_EQ(import_->SynchronizeGeolocation(true), S_OK) << dimension << "-D";
  }
}

TEST_F(GeolocatedImport, LeftoverThirdAxisLinksOfATwoDimensionalGeolocation) {
  Geolocate(3);
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  Regeolocate(2);  // the part lost its heights; the feature still links them
  // This confirms the starting state: the third axis is still linked, but what it followed is
  // gone. Without it the test could pass on a feature that had no leftover link.
  ASSERT_EQ(Status("ThirdAxis"), VOQOsmExternalServices::OutOfSync);
  // Held, so that a new link cannot reuse its address.
  VOQBaseUnknown_var firstBefore = Pointed("FirstAxis");

  // With false the call only checks: E_FAIL reports the disagreement, and the links stay as they
  // were.
  EXPECT_EQ(import_->SynchronizeGeolocation(false), E_FAIL);
  EXPECT_NE(Pointed("ThirdAxis"), nullptr) << "apply false breaks nothing";
  EXPECT_EQ(Pointed("FirstAxis"), firstBefore.get());

  EXPECT_EQ(import_->SynchronizeGeolocation(true), S_OK);
  EXPECT_EQ(Pointed("ThirdAxis"), nullptr) << "relinked without the third axis";
  EXPECT_EQ(Pointed("ThirdAxisOriginShift"), nullptr);
  EXPECT_NE(Pointed("FirstAxis"), nullptr);
  EXPECT_NE(Pointed("FirstAxis"), firstBefore.get()) << "broken, unset and linked again";
  // A check after the repair must succeed, which shows that the nine links became a consistent set
  // of seven and that a further call would find nothing to do.
  EXPECT_EQ(import_->SynchronizeGeolocation(false), S_OK);
  double first = 0.0;
  EXPECT_EQ(import_->GetFirstAxis(first), S_OK);
  EXPECT_EQ(first, 500000.0);
}

TEST_F(GeolocatedImport, AThreeDimensionalGeolocationWhoseThirdAxisCannotBeRead) {
  Geolocate(3);
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  VOQOsmExternalServices::Break(access_, Key("ThirdAxis"), 0);
  VOQBaseUnknown_var secondBefore = Pointed("SecondAxis");

  EXPECT_EQ(import_->SynchronizeGeolocation(false), E_FAIL);
  EXPECT_EQ(Pointed("SecondAxis"), secondBefore.get()) << "apply false breaks nothing";
  // The check must not repair the third axis on the way, or the failure it has just reported would
  // no longer be true.
  EXPECT_EQ(Pointed("ThirdAxis"), nullptr);

  EXPECT_EQ(import_->SynchronizeGeolocation(true), S_OK);
  EXPECT_NE(Pointed("SecondAxis"), secondBefore.get()) << "every link made again";
  double third = 0.0;
  EXPECT_EQ(import_->GetThirdAxis(third), S_OK);
  EXPECT_EQ(third, 70000.0);

  // A third-axis shift that points nowhere is no fault: its read makes the lazy link.
  VOQOsmExternalServices::Break(access_, Key("ThirdAxisOriginShift"), 0);
  // The shift has just been unlinked, but the check reads it, and that read links it again through
  // the first axis. The check can thus add this one link even with false.
  EXPECT_EQ(import_->SynchronizeGeolocation(false), S_OK);
  EXPECT_NE(Pointed("ThirdAxisOriginShift"), nullptr);

  // A third axis that the geolocation fails to give is out of date as well.
  VOQFaultGuard unreadable("VOQIGLCartesian3DExtension::GetThirdAxis", -1);
  // All links are whole again at this point, so the failure comes from the geolocation's own third
  // axis and not from the feature's side.
  EXPECT_EQ(import_->SynchronizeGeolocation(false), E_FAIL);
}

TEST_F(GeolocatedImport, SynchronisationNeedsTheLinkedGeolocation) {
  Geolocate(2);
  ASSERT_EQ(import_->LinkGeolocation(reference_), S_OK);
  geolocalisable_->RemoveGeolocation();
  // Even with true there is nothing to link to, so the call must give up before it breaks the old
  // links. The first axis still being linked afterwards shows that order.
  EXPECT_EQ(import_->SynchronizeGeolocation(true), E_FAIL) << "the reference has no geolocation any more";
  EXPECT_NE(Pointed("FirstAxis"), nullptr);
}

}  // namespace
