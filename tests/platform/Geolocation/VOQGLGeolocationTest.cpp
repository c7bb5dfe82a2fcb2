// Geolocations of PLM references, the links of feature attributes to their values, the
// synchronisation status of those links, and the references behind documents.
#include <gtest/gtest.h>

#include <cmath>

#include "VOQCivilFeatureServices.h"
#include "VOQCivilPLMServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatContainer.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQOsmExternalServices.h"
#include "VOQPLMNavOccurrence.h"
#include "VOQPLMNavReference.h"

namespace {

// Runs geolocations of one PLM reference through their whole use. SetUp makes a document, takes a
// feature from its container and the PLM component behind the document; the tests geolocate that
// component and link the feature's attributes to it. Values are read back through the element an
// attribute points at, so a read goes from attribute to reference to its current geolocation.
// Geolocate must come before a link, because linking to a reference without geolocation is
// refused. TearDown gives everything up and compares the number of live objects with the number at
// the start.
class GLGeolocation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services are fetched before the count is taken, so an object made by that first call is
    // not mistaken for a leak of the test.
    services_ = VOQGetGLServices();
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "TrnGeolocatedImport",
                                                           "VeltrixPhase2.feat");
    access_ = feature_;
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    // Attach takes over the count that came with the returned pointer; a plain assignment would
    // add a second one, and the live count would no longer match at the end.
    reference_.Attach(component);
    geolocalisable_ = reference_;
    ASSERT_TRUE(geolocalisable_);
  }
  // The handles go before the document they came from, and the count is compared last, when
  // nothing of the test should be alive. It also runs after a failed ASSERT in SetUp.
  void TearDown() override {
    geolocalisable_ = nullptr;
    reference_ = nullptr;
    access_ = nullptr;
    feature_ = nullptr;
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  VOQISpecAttrKey_var Key(const char* name) {
    VOQISpecAttrKey_var k;
    k.Attach(access_->GetAttrKey(name));
    return k;
  }
  // Answers a null handle when the attribute points at nothing, which the tests use to show that a
  // refused link left no trace.
  VOQIZvrObject_var Pointed(const char* name) {
    VOQBaseUnknown_var element;
    VOQCivilFeatureServices::GetPointedElement(access_, Key(name), element);
    return element;
  }
  // Geolocates the reference: 2 axis values for 2-D, 3 for 3-D; azimuth and shifts set.
  void Geolocate(const VOQRawColldouble& axes, const char* crs = "EPSG:32631") {
    // A failed ASSERT leaves this helper only, not the test that called it, so the first failure
    // reported here explains those that follow.
    ASSERT_EQ(geolocalisable_->AddGeolocation(crs, axes), S_OK);
    VOQIGLExtension_var e;
    ASSERT_EQ(geolocalisable_->GetGeolocation(e), S_OK);
    // The extension is asked which interface it has instead of counting the axes again. The values
    // set are 30 for the azimuth and 7, 8 and, in 3-D, 9 for the shifts; later expectations rest
    // on them.
    if (VOQIGLCartesian2DExtension_var e2 = e) {
      e2->SetAzimuth(30.0);
      e2->SetOriginShifts(7.0, 8.0);
    } else if (VOQIGLCartesian3DExtension_var e3 = e) {
      e3->SetAzimuth(30.0);
      e3->SetOriginShifts(7.0, 8.0, 9.0);
    }
  }
  VOQIGLServices_var services_;
  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQISpecAttrAccess_var access_;
  VOQIPLMComponent_var reference_;
  VOQIGLGeolocalisable_var geolocalisable_;
};

TEST_F(GLGeolocation, AGeolocationIsTwoOrThreeDimensionalByItsAxes) {
  // One and four values are refused as bad arguments, an unknown system as a plain failure. None
  // of the three attempts may leave a geolocation, which the read below confirms.
  EXPECT_EQ(geolocalisable_->AddGeolocation("EPSG:32631", VOQRawColldouble{1.0}), E_INVALIDARG);
  EXPECT_EQ(geolocalisable_->AddGeolocation("EPSG:32631", VOQRawColldouble{1.0, 2.0, 3.0, 4.0}), E_INVALIDARG);
  EXPECT_EQ(geolocalisable_->AddGeolocation("EPSG:999999", VOQRawColldouble{1.0, 2.0}), E_FAIL);
  VOQIGLExtension_var none;
  EXPECT_EQ(geolocalisable_->GetGeolocation(none), E_FAIL) << "nothing was added";

  Geolocate({500.0, 600.0});
  EXPECT_EQ(geolocalisable_->AddGeolocation("EPSG:32631", VOQRawColldouble{1.0, 2.0}), E_FAIL)
      << "one geolocation per reference";
  VOQIGLExtension_var e;
  ASSERT_EQ(geolocalisable_->GetGeolocation(e), S_OK);
  VOQIGLCartesian2DExtension_var e2 = e;
  ASSERT_TRUE(e2);
  // The two interfaces exclude each other: a geolocation made from two values does not answer the
  // 3-D one.
  EXPECT_FALSE(VOQIGLCartesian3DExtension_var(e));
  bool active = false;
  VOQUnicodeString id, name;
  double a = 0.0, s1 = 0.0, s2 = 0.0;
  EXPECT_EQ(e->GetActivity(active), S_OK);
  EXPECT_TRUE(active);
  e->GetCRSIdentifier(id);
  e->GetCRSName(name);
  EXPECT_EQ(id, "EPSG:32631");
  EXPECT_EQ(name, "WGS 84 / UTM zone 31N");
  e2->GetSecondAxis(a);
  EXPECT_EQ(a, 600.0);
  e2->GetOriginShifts(s1, s2);
  EXPECT_EQ(s2, 8.0);

  EXPECT_EQ(geolocalisable_->RemoveGeolocation(), S_OK);
  // A second removal fails instead of passing silently, since nothing is left to remove.
  EXPECT_EQ(geolocalisable_->RemoveGeolocation(), E_FAIL);
  Geolocate({1.0, 2.0, 3.0}, "EPSG:2154+5720");
  // The handle still held the removed 2-D extension; it has to be fetched again to see the new
  // one.
  ASSERT_EQ(geolocalisable_->GetGeolocation(e), S_OK);
  VOQIGLCartesian3DExtension_var e3 = e;
  ASSERT_TRUE(e3);
  double s3 = 0.0;
  e3->GetThirdAxis(a);
  e3->GetOriginShifts(s1, s2, s3);
  EXPECT_EQ(a, 3.0);
  EXPECT_EQ(s3, 9.0);
}

TEST_F(GLGeolocation, ExtensionValuesFailOnDemandAndCountUpdates) {
  Geolocate({500.0, 600.0, 700.0}, "EPSG:2154+5720");
  VOQIGLExtension_var e;
  geolocalisable_->GetGeolocation(e);
  VOQIGLCartesian3DExtension_var e3 = e;
  EXPECT_EQ(e3->SetFirstAxis(std::nan("")), E_INVALIDARG);
  double v = -1.0;
  {
    // The guard makes the named method fail until the end of the block. The -1.0 set beforehand
    // shows that a failed getter does not write its output.
    VOQFaultGuard fail("VOQIGLCartesian3DExtension::GetThirdAxis");
    EXPECT_EQ(e3->GetThirdAxis(v), E_FAIL);
    EXPECT_EQ(v, -1.0);
  }
  // Still 0 although Geolocate has set the azimuth and the shifts: setters do not count as
  // updates. The direct Update makes it 1, and updating the reference makes it 2.
  EXPECT_EQ(e->GetUpdateCount(), 0);
  EXPECT_EQ(e->Update(), S_OK);
  EXPECT_EQ(VOQCivilPLMServices::Update(VOQIPLMNavReference_var(reference_)), S_OK);
  EXPECT_EQ(e->GetUpdateCount(), 2) << "updating the reference publishes its geolocation";
  EXPECT_EQ(VOQCivilPLMServices::Update(nullptr), E_FAIL);
}

TEST_F(GLGeolocation, LinkedAttributesReadTheValuesOfTheReferencesGeolocation) {
  Geolocate({500.0, 600.0, 700.0}, "EPSG:2154+5720");
  // Each link call takes the reference, the feature's attributes and the key of the attribute to
  // fill. The reads further down get only the pointed element, so they must find the reference by
  // themselves.
  ASSERT_EQ(services_->LinkActiveGeolocation(reference_, access_, Key("ActiveGeolocation")), S_OK);
  ASSERT_EQ(services_->LinkReferencedCRSIdentifier(reference_, access_, Key("ReferencedCRSIdentifier")), S_OK);
  ASSERT_EQ(services_->LinkThirdAxis(reference_, access_, Key("ThirdAxis")), S_OK);
  ASSERT_EQ(services_->LinkThirdAxisOriginShift(reference_, access_, Key("ThirdAxisOriginShift")), S_OK);

  bool active = false;
  VOQUnicodeString crs;
  double third = 0.0, shift = 0.0;
  EXPECT_EQ(services_->ReadActiveGeolocation(Pointed("ActiveGeolocation"), active), S_OK);
  EXPECT_TRUE(active);
  EXPECT_EQ(services_->ReadReferencedCRSIdentifier(Pointed("ReferencedCRSIdentifier"), crs), S_OK);
  EXPECT_EQ(crs, "EPSG:2154+5720");
  EXPECT_EQ(services_->ReadThirdAxis(Pointed("ThirdAxis"), third), S_OK);
  EXPECT_EQ(third, 700.0);
  EXPECT_EQ(services_->ReadThirdAxisOriginShift(Pointed("ThirdAxisOriginShift"), shift), S_OK);
  EXPECT_EQ(shift, 9.0);

  // A linked element stands for the reference: it reads every value, and links through it
  // reach the same reference.
  double azimuth = 0.0;
  EXPECT_EQ(services_->ReadAzimuth(Pointed("ThirdAxis"), azimuth), S_OK);
  EXPECT_EQ(azimuth, 30.0);
  VOQIPLMComponent_var through = Pointed("ThirdAxis");
  // Both sides are the same interface type, so equal pointers mean that the element leads to the
  // reference itself and not to a copy.
  EXPECT_EQ(through.get(), reference_.get());
  EXPECT_TRUE(VOQIGLGeolocalisable_var(Pointed("ThirdAxis")));
  EXPECT_EQ(services_->LinkAzimuth(through, access_, Key("Azimuth")), S_OK);

  // The values follow the geolocation.
  VOQIGLExtension_var e;
  geolocalisable_->GetGeolocation(e);
  // Changed on the extension after the link was made, with no new link or update. The next read
  // gives -40 instead of 700, so the link stores no value of its own.
  VOQIGLCartesian3DExtension_var(e)->SetThirdAxis(-40.0);
  EXPECT_EQ(services_->ReadThirdAxis(Pointed("ThirdAxis"), third), S_OK);
  EXPECT_EQ(third, -40.0);
}

TEST_F(GLGeolocation, LinksAndReadsThatCannotBeMade) {
  double value = -1.0;
  EXPECT_EQ(services_->LinkFirstAxis(reference_, access_, Key("FirstAxis")), E_FAIL) << "not geolocated";
  Geolocate({500.0, 600.0});
  EXPECT_EQ(services_->LinkThirdAxis(reference_, access_, Key("ThirdAxis")), E_FAIL) << "a 2-D geolocation";
  // The refused link did not set the attribute, so it still points at nothing.
  EXPECT_FALSE(Pointed("ThirdAxis"));
  EXPECT_EQ(services_->LinkFirstAxis(reference_, access_, Key("FileCRSIdentifier")), E_FAIL) << "no link";
  EXPECT_EQ(services_->LinkFirstAxis(nullptr, access_, Key("FirstAxis")), E_FAIL);
  EXPECT_EQ(services_->LinkFirstAxis(reference_, nullptr, Key("FirstAxis")), E_FAIL);
  EXPECT_EQ(services_->LinkFirstAxis(reference_, access_, nullptr), E_FAIL);

  ASSERT_EQ(services_->LinkFirstAxis(reference_, access_, Key("FirstAxis")), S_OK);
  // The element comes from the link of the first axis, yet any value may be asked of it. What
  // decides is the geolocation behind it, which here has two axes.
  EXPECT_EQ(services_->ReadThirdAxis(Pointed("FirstAxis"), value), E_FAIL) << "a 2-D geolocation has no third axis";
  EXPECT_EQ(services_->ReadThirdAxisOriginShift(Pointed("FirstAxis"), value), E_FAIL);
  EXPECT_EQ(services_->ReadFirstAxis(nullptr, value), E_FAIL);
  // Covers the three failed reads above: none of them wrote to the output.
  EXPECT_EQ(value, -1.0);
  {
    VOQFaultGuard fail("VOQIGLServices::ReadFirstAxis");
    EXPECT_EQ(services_->ReadFirstAxis(Pointed("FirstAxis"), value), E_FAIL);
  }
  // The link stays in place while its geolocation goes, so the attribute still has an element and
  // it is the read that fails.
  geolocalisable_->RemoveGeolocation();
  EXPECT_EQ(services_->ReadFirstAxis(Pointed("FirstAxis"), value), E_FAIL) << "the geolocation is gone";
  EXPECT_EQ(value, -1.0);
}

TEST_F(GLGeolocation, SynchronisationStatusOfTheLinks) {
  Geolocate({500.0, 600.0, 700.0}, "EPSG:2154+5720");
  ASSERT_EQ(services_->LinkThirdAxis(reference_, access_, Key("ThirdAxis")), S_OK);
  ASSERT_EQ(services_->LinkFirstAxis(reference_, access_, Key("FirstAxis")), S_OK);
  // Also checks that the status call itself succeeds. NoLink is an answer given with S_OK and not
  // an error, so callers have to look at both.
  auto status = [&](const char* name) {
    int s = 4;
    EXPECT_EQ(VOQOsmExternalServices::SynchronizeStatus(s, access_, Key(name), 0), S_OK) << name;
    return s;
  };
  EXPECT_EQ(status("ThirdAxis"), VOQOsmExternalServices::InSync);
  EXPECT_EQ(status("Azimuth"), VOQOsmExternalServices::NoLink);

  // The reference goes 2-D: its third axis is gone, the first is still there.
  geolocalisable_->RemoveGeolocation();
  // The links were not touched. Their status is worked out against the geolocation the reference
  // has now: two axes satisfy the link of the first axis but not that of the third.
  Geolocate({500.0, 600.0});
  EXPECT_EQ(status("ThirdAxis"), VOQOsmExternalServices::OutOfSync);
  EXPECT_EQ(status("FirstAxis"), VOQOsmExternalServices::InSync);

  int s = 4;
  EXPECT_EQ(VOQOsmExternalServices::SynchronizeStatus(s, access_, Key("FileCRSIdentifier"), 0), E_FAIL);
  EXPECT_EQ(VOQOsmExternalServices::SynchronizeStatus(s, nullptr, Key("ThirdAxis"), 0), E_FAIL);
  // Neither refused call wrote to the status.
  EXPECT_EQ(s, 4);

  EXPECT_EQ(VOQOsmExternalServices::Break(access_, Key("ThirdAxis"), 0), S_OK);
  EXPECT_EQ(status("ThirdAxis"), VOQOsmExternalServices::NoLink);
  // S_FALSE tells that there was no link left to break, as distinct from a failure.
  EXPECT_EQ(VOQOsmExternalServices::Break(access_, Key("ThirdAxis"), 0), S_FALSE);
  // Stays armed to the end of the test, but for Break only, so the status can still be asked and
  // shows that the failed Break kept the link.
  VOQFaultGuard fail("VOQOsmExternalServices::Break");
  EXPECT_EQ(VOQOsmExternalServices::Break(access_, Key("FirstAxis"), 0), E_FAIL);
  EXPECT_EQ(status("FirstAxis"), VOQOsmExternalServices::InSync);
}

TEST_F(GLGeolocation, TheReferenceOfALinkableObject) {
  VOQIPLMNavReference* found = nullptr;
  VOQILinkableObject_var container = feature_->GetFeatContainer();
  ASSERT_TRUE(container);
  ASSERT_EQ(services_->GetReference(container, found), S_OK);
  // The cast brings both pointers to the same interface before they are compared; pointers to
  // different bases of one object can differ.
  EXPECT_EQ(static_cast<VOQIPLMComponent*>(found), reference_.get()) << "the document's reference, once made";
  // GetReference hands out a counted pointer, so the caller has to release it or the live count
  // fails in TearDown.
  found->Release();
  EXPECT_EQ(VOQCivilFeatureServices::GetPLMNavReferenceFromFeature(feature_).get(),
            static_cast<VOQIPLMNavReference*>(reference_.get()));

  // Cleared because the released pointer must not be used again, and so that the last check can
  // show that the failures below left it null.
  found = nullptr;
  EXPECT_EQ(services_->GetReference(nullptr, found), E_FAIL);
  VOQFeatContainer* orphan = VOQFeatContainer::Create("VOQFeatCont", nullptr);
  EXPECT_EQ(services_->GetReference(VOQILinkableObject_var(orphan), found), E_FAIL) << "a container without document";
  // Gives up the count from Create; the temporary handle in the call above kept its own and has
  // already dropped it.
  orphan->Release();
  {
    VOQFaultGuard fail("VOQILinkableObject::GetPLMComponent");
    EXPECT_EQ(services_->GetReference(container, found), E_FAIL);
  }
  EXPECT_EQ(found, nullptr);
}

TEST_F(GLGeolocation, TheDefaultGeolocationOfAnOccurrencesReference) {
  VOQPLMNavOccurrence* occurrence = VOQPLMNavOccurrence::Create(VOQIPLMNavReference_var(reference_), "Part.1");
  VOQIPLMNavOccurrence_var held;
  // As in SetUp, Attach takes over the count from Create, so the occurrence needs no Release of
  // its own.
  held.Attach(occurrence);
  VOQIGLExtension_var e;
  VOQUnicodeString crs;
  ASSERT_EQ(services_->CreateDefaultGeolocation(held, e, 0.0, 0.0, 0.0, false, crs), S_OK);
  EXPECT_EQ(crs, "EPSG:3857") << "the default projected system";
  EXPECT_TRUE(VOQIGLCartesian2DExtension_var(e));
  VOQIGLExtension_var again;
  VOQUnicodeString other = "EPSG:32631";
  // With a geolocation present, the new values, the flag and the wanted system have no effect.
  // S_FALSE says so, and the system argument is overwritten with the one in force, EPSG:3857
  // instead of EPSG:32631.
  EXPECT_EQ(services_->CreateDefaultGeolocation(held, again, 1.0, 2.0, 3.0, true, other), S_FALSE);
  EXPECT_EQ(again.get(), e.get()) << "an existing geolocation is kept";
  EXPECT_EQ(other, "EPSG:3857");

  geolocalisable_->RemoveGeolocation();
  crs = "EPSG:2154+5720";
  // Three values are passed here as in the first call, which gave a 2-D geolocation; this time the
  // system makes the difference.
  ASSERT_EQ(services_->CreateDefaultGeolocation(held, e, 1.0, 2.0, 3.0, false, crs), S_OK);
  EXPECT_TRUE(VOQIGLCartesian3DExtension_var(e)) << "a system of type 5 makes it 3-D";

  // The occurrence exists but has no reference behind it, so there is nothing that could carry a
  // geolocation.
  VOQPLMNavOccurrence* empty = VOQPLMNavOccurrence::Create(nullptr, "Unloaded.1");
  VOQIPLMNavOccurrence_var unloaded;
  unloaded.Attach(empty);
  EXPECT_EQ(services_->CreateDefaultGeolocation(unloaded, e, 0.0, 0.0, 0.0, false, crs), E_FAIL);
  EXPECT_EQ(services_->CreateDefaultGeolocation(nullptr, e, 0.0, 0.0, 0.0, false, crs), E_FAIL);
}

}  // namespace

namespace {

TEST_F(GLGeolocation, AModelPointIsPlacedByTheFrameOfTheGeolocation) {
  // Chosen so that the shifts leave round numbers: 1007 - 7 = 1000 along x and 8 - 8 = 0 along y.
  double x = 1007.0, y = 8.0, z = 5.0;
  EXPECT_EQ(geolocalisable_->ConvertModelPoint(x, y, z), E_FAIL) << "no geolocation";
  EXPECT_EQ(x, 1007.0);

  // R(p - S) + A: the shifts (7, 8) off, a turn by minus the 30° azimuth, the axes on.
  Geolocate({500000000.0, 4982950000.0});
  ASSERT_EQ(geolocalisable_->ConvertModelPoint(x, y, z), S_OK);
  // From (1000, 0) the turn gives x = 1000 cos 30° = 866.025 and y = -1000 sin 30° = -500, then
  // the axes are added. Near 4.98e9 neighbouring doubles lie about 9.5e-7 apart, so the tolerance
  // of 1e-6 leaves room for one rounding step in y.
  EXPECT_NEAR(x, 500000000.0 + 1000.0 * std::cos(30.0 * M_PI / 180.0), 1e-6);
  EXPECT_NEAR(y, 4982950000.0 - 500.0, 1e-6);
  EXPECT_EQ(z, 5.0) << "a 2-D geolocation leaves heights alone";

  ASSERT_EQ(geolocalisable_->RemoveGeolocation(), S_OK);
  // Three values make a 3-D geolocation even with the default EPSG:32631: the number of axes
  // decides and not the system.
  Geolocate({1.0, 2.0, 3.0});
  // The point lies exactly on the shifts, so nothing is left to turn and it lands on the axes (1,
  // 2) whatever the azimuth.
  x = 7.0, y = 8.0, z = 5.0;
  ASSERT_EQ(geolocalisable_->ConvertModelPoint(x, y, z), S_OK);
  EXPECT_NEAR(x, 1.0, 1e-12);
  EXPECT_NEAR(y, 2.0, 1e-12);
  // Heights are only moved, not turned: 5 - 9 + 3 = -1, exact in doubles.
  EXPECT_EQ(z, 5.0 - 9.0 + 3.0);

  double nan = std::nan("");
  EXPECT_EQ(geolocalisable_->ConvertModelPoint(nan, y, z), E_FAIL);
  {
    // The conversion reads the azimuth through the extension, so a failing getter has to make the
    // whole conversion fail.
    VOQFaultGuard fault("VOQIGLCartesian3DExtension::GetAzimuth");
    EXPECT_EQ(geolocalisable_->ConvertModelPoint(x, y, z), E_FAIL);
  }
  VOQFaultGuard fault("VOQIGLGeolocalisable::ConvertModelPoint");
  EXPECT_EQ(geolocalisable_->ConvertModelPoint(x, y, z), E_FAIL);
  EXPECT_NEAR(x, 1.0, 1e-12) << "a failure leaves the point";
}

}  // namespace
