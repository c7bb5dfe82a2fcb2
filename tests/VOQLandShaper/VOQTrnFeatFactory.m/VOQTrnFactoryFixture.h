#pragma once
// A part document with the terrain factory of its feature container, and readers of the
// attributes of the features the factory makes.
#include <gtest/gtest.h>

#include <string>

#include "VOQAssert.h"
#include "VOQDocument.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnFactory.h"
#include "VOQLandShaperExport.h"

class VOQTrnFactoryFixture : public ::testing::Test {
 protected:
  static constexpr const char* kFactorySource = "VOQTrnFeatFactory.m/src/VOQTrnFactory";

  void SetUp() override {
    // The program reaches the module through interfaces; asking its marker keeps the module
    // loaded in the program, as the host has it.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    factory_ = document_->GetFeatContainer();
    ASSERT_TRUE(factory_) << "the module extends every feature container with the factory";
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    factory_ = nullptr;
    document_->Release();
    VOQAssertionRecord::Clear();
  }

  static VOQISpecAttrKey_var Key(const VOQISpecAttrAccess_var& access, const char* name) {
    VOQISpecAttrKey_var key;
    if (access) key.Attach(access->GetAttrKey(name));
    return key;
  }
  // The value of an attribute of `feature`; the empty value while unvalued.
  static VOQISpecObject_var Feature(VOQBaseUnknown* feature, const char* name) {
    VOQISpecAttrAccess_var access = feature;
    return access->GetSpecObject(Key(access, name));
  }
  static int Integer(VOQBaseUnknown* feature, const char* name) {
    VOQISpecAttrAccess_var access = feature;
    return access->GetInteger(Key(access, name));
  }
  static bool Boolean(VOQBaseUnknown* feature, const char* name) {
    VOQISpecAttrAccess_var access = feature;
    return access->GetBoolean(Key(access, name));
  }
  static double Double(VOQBaseUnknown* feature, const char* name) {
    VOQISpecAttrAccess_var access = feature;
    return access->GetDouble(Key(access, name));
  }
  static bool IsValued(VOQBaseUnknown* feature, const char* name) {
    VOQISpecAttrAccess_var access = feature;
    return access->IsValuated(Key(access, name)) != 0;
  }
  // Geolocates the PLM reference of `document` in "EPSG:32631" at the axis values `axes`
  // (two for a 2-D geolocation, three for a 3-D one).
  static void Geolocate(VOQDocument* document, const VOQRawColldouble& axes) {
    VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document);
    VOQIPLMComponent* component = nullptr;
    ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
    VOQIPLMComponent_var reference;
    reference.Attach(component);
    ASSERT_EQ(VOQIGLGeolocalisable_var(reference)->AddGeolocation("EPSG:32631", axes), S_OK);
  }
  // Assertion reports that name `file`.
  static int Reports(const char* file) {
    int n = 0;
    for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == file;
    return n;
  }

  VOQDocument* document_ = nullptr;
  VOQITrnFactory_var factory_;
};
