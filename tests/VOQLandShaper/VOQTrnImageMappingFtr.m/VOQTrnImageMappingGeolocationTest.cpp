// The image mapping bound to the geolocation of a PLM reference: the seven attributes point
// at the reference's values, in their order; what is refused and what binds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnImageMapping.h"
#include "VOQLandShaperExport.h"

namespace {

// Binds an image-mapping extension of a terrain feature to a PLM reference and looks at what the
// extension's attributes point at afterwards. SetUp makes the document, the feature and the
// extension; calls then go in through mapping_ and results are read through access_, two
// interfaces of that one extension. Geolocate must run before SetGeolocationReference for there to
// be values to bind. The tests also count the assertion reports filed under kSource, so a quiet
// success and a reported refusal can be told apart.
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";
// The order counts: Bound() lists names in this order, and the test of a failing link expects just
// the names that stand before FirstAxis.
const char* const kBound[] = {"ActiveGeolocation", "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis",
                              "Azimuth", "FirstAxisOriginShift", "SecondAxisOriginShift"};

class VOQTrnImageMappingGeolocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    services_ = VOQGetGLServices();
    document_ = VOQDocument::Create();
    terrain_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    ASSERT_EQ(terrain_->AddFeatureExtension("`TrnImageMapping`@`Dunmere.feat`", extension_), S_OK);
    mapping_ = extension_.get();
    access_ = extension_.get();
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    reference_.Attach(component);
    // Cleared last, so that reports raised while setting up do not enter the counts of a test.
    VOQAssertionRecord::Clear();
  }
  // The handles are emptied before the document is released, so the fixture holds nothing of the
  // document's content when it lets the document go.
  void TearDown() override {
    reference_ = nullptr;
    access_ = nullptr;
    mapping_ = nullptr;
    extension_ = nullptr;
    terrain_ = nullptr;
    document_->Release();
    VOQAssertionRecord::Clear();
  }
  // Azimuth and shifts get values that differ from each other, so an attribute bound to the wrong
  // element reads a wrong number. The 3-D branch also sets a third shift, 9.0, for which none of
  // the seven attributes exists. A failed ASSERT in here leaves only this helper, not the test
  // that called it.
  void Geolocate(const VOQRawColldouble& axes) {
    VOQIGLGeolocalisable_var geolocalisable = reference_;
    ASSERT_EQ(geolocalisable->AddGeolocation("EPSG:32631", axes), S_OK);
    VOQIGLExtension_var e;
    ASSERT_EQ(geolocalisable->GetGeolocation(e), S_OK);
    if (VOQIGLCartesian2DExtension_var e2 = e) {
      e2->SetAzimuth(30.0);
      e2->SetOriginShifts(7.0, 8.0);
    } else if (VOQIGLCartesian3DExtension_var e3 = e) {
      e3->SetAzimuth(30.0);
      e3->SetOriginShifts(7.0, 8.0, 9.0);
    }
  }
  // The status of GetPointedElement is not looked at: an attribute that points nowhere shows as an
  // empty handle, which is what Bound() tests for.
  VOQIZvrObject_var Pointed(const char* name) {
    VOQISpecAttrKey_var key;
    key.Attach(access_->GetAttrKey(name));
    VOQBaseUnknown_var element;
    VOQCivilFeatureServices::GetPointedElement(access_, key, element);
    return element;
  }
  // The attributes that point somewhere, in their order.
  std::vector<std::string> Bound() {
    std::vector<std::string> bound;
    for (const char* name : kBound)
      if (Pointed(name)) bound.push_back(name);
    return bound;
  }
  static int Reports() {
    int n = 0;
    // The comparison adds 1 for a report filed under kSource and 0 for one from another source.
    for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == kSource;
    return n;
  }

  VOQIGLServices_var services_;
  // A plain pointer, not a handle, so TearDown has to release it by hand.
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var terrain_, extension_;
  VOQITrnImageMapping_var mapping_;
  VOQISpecAttrAccess_var access_;
  VOQIPLMComponent_var reference_;
};

// The axis values of a 2-D and of a 3-D geolocation.
class VOQTrnImageMappingGeolocationKinds : public VOQTrnImageMappingGeolocationTest,
                                           public ::testing::WithParamInterface<std::vector<double>> {};

// Each element is read with the service function for its own attribute. With the axes 500000.0 and
// 4982950.0, FirstAxis must read the former and SecondAxis the latter; in the run with three axes
// the third value, 3.0, is read by no attribute.
TEST_P(VOQTrnImageMappingGeolocationKinds, TheSevenAttributesReadTheValuesOfTheGeolocation) {
  const std::vector<double>& axes = GetParam();
  VOQRawColldouble values;
  for (double v : axes) values.Append(v);
  Geolocate(values);
  EXPECT_EQ(mapping_->SetGeolocationReference(reference_), S_OK);
  EXPECT_EQ(Bound().size(), 7u);
  // The starting values differ from all the expected ones, so a reader that answers S_OK without
  // writing its result still fails the test.
  bool active = false;
  VOQUnicodeString crs;
  double first = 0, second = 0, azimuth = 0, shift1 = 0, shift2 = 0;
  EXPECT_EQ(services_->ReadActiveGeolocation(Pointed("ActiveGeolocation"), active), S_OK);
  EXPECT_EQ(services_->ReadReferencedCRSIdentifier(Pointed("ReferencedCRSIdentifier"), crs), S_OK);
  EXPECT_EQ(services_->ReadFirstAxis(Pointed("FirstAxis"), first), S_OK);
  EXPECT_EQ(services_->ReadSecondAxis(Pointed("SecondAxis"), second), S_OK);
  EXPECT_EQ(services_->ReadAzimuth(Pointed("Azimuth"), azimuth), S_OK);
  EXPECT_EQ(services_->ReadFirstAxisOriginShift(Pointed("FirstAxisOriginShift"), shift1), S_OK);
  EXPECT_EQ(services_->ReadSecondAxisOriginShift(Pointed("SecondAxisOriginShift"), shift2), S_OK);
  EXPECT_TRUE(active);
  EXPECT_EQ(crs, VOQUnicodeString("EPSG:32631"));
  EXPECT_EQ(first, axes[0]);
  EXPECT_EQ(second, axes[1]);
  EXPECT_EQ(azimuth, 30.0);
  EXPECT_EQ(shift1, 7.0);
  EXPECT_EQ(shift2, 8.0);
  EXPECT_EQ(Reports(), 0);
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreeDimensions, VOQTrnImageMappingGeolocationKinds,
                         ::testing::Values(std::vector<double>{500000.0, 4982950.0},
                                           std::vector<double>{1.0, 2.0, 3.0}));

// A missing geolocation is not an error: the call answers S_OK and files no report, unlike the
// refusals in the next test.
TEST_F(VOQTrnImageMappingGeolocationTest, AReferenceWithoutGeolocationBindsNothing) {
  EXPECT_EQ(mapping_->SetGeolocationReference(reference_), S_OK);
  EXPECT_TRUE(Bound().empty());
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingGeolocationTest, WhatCannotBeGeolocatedIsRefused) {
  // The reference is geolocated first, so the refusals below come from the argument or the missing
  // services and not from a lack of values.
  Geolocate({1.0, 2.0});
  EXPECT_EQ(mapping_->SetGeolocationReference(nullptr), E_UNEXPECTED);
  // The record is not cleared between the calls, so the expected count grows by one with each
  // refusal: 1, 2, 3.
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(mapping_->SetGeolocationReference(terrain_), E_UNEXPECTED) << "a feature is no PLM reference";
  EXPECT_EQ(Reports(), 2);
  {
    // The block limits the fault to this one call; the checks after it run with the services back.
    VOQFaultGuard noServices("VOQGetGLServices");
    EXPECT_EQ(mapping_->SetGeolocationReference(reference_), E_UNEXPECTED);
  }
  EXPECT_EQ(Reports(), 3);
  EXPECT_TRUE(Bound().empty());
}

// Links are made in the order of kBound. The two made before the fault stay, the four after
// FirstAxis are not made, and the single report shows that those four are not reported one by one.
TEST_F(VOQTrnImageMappingGeolocationTest, TheFirstLinkThatFailsStopsTheBindingButNotTheAnswer) {
  Geolocate({1.0, 2.0});
  {
    VOQFaultGuard fault("VOQIGLServices::LinkFirstAxis");
    EXPECT_EQ(mapping_->SetGeolocationReference(reference_), S_OK);
  }
  EXPECT_EQ(Bound(), (std::vector<std::string>{"ActiveGeolocation", "ReferencedCRSIdentifier"}));
  EXPECT_EQ(Reports(), 1);
}

}  // namespace
