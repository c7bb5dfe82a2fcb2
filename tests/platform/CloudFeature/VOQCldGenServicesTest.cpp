// Generic services of cloud features: the cloud body a feature holds as its result.
#include <gtest/gtest.h>

#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"

TEST(CldGenServices, TheCloudBodyOfAFeatureIsItsCloudResult) {
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var feature =
        VOQCivilFeatureServices::InstanciateFeature(document->GetFeatContainer(), "TrnSurface", "VeltrixPhase2.feat");
    ASSERT_TRUE(feature);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr) << "no result yet";
    EXPECT_EQ(VOQCldGenServices::GetCldBody(nullptr), nullptr);

    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = factory->CreateCldBody();
    feature->SetResult(body);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), body);

    feature->SetResult(VOQBody::Create(factory.get()));
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr) << "a topological result is no cloud body";

    feature->SetResult(nullptr);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr);
  }
  document->Release();
}
