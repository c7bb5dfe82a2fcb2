// The topological body of a feature, and the views through which features keep bodies.
#include <gtest/gtest.h>

#include "VOQBody.h"
#include "VOQDocument.h"
#include "VOQFeatureGeometryHooks.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQGmoUtilitiesBody.h"
#include "VOQSoftwareConfiguration.h"
#include "VOQTopData.h"

// Takes one feature through three states, no result, a topological body and a cloud body, and
// reuses the same output pointer so that each refusal must also clear it.
TEST(VOQGmoUtilitiesBody, AnswersTheTopologicalBodyThatAFeatureKeeps) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQDocument* document = VOQDocument::Create();
  ASSERT_NE(document, nullptr);
  VOQISpecObject_var feature = document->GetFeatContainer()->Instanciate("CldExcavation", "CloudEditor.feat");
  ASSERT_TRUE(feature);

  // A non-null dummy address, never dereferenced: the null check below can pass only if GetBody
  // writes its output even when it fails.
  VOQBody* body = reinterpret_cast<VOQBody*>(1);
  EXPECT_EQ(VOQGmoUtilitiesBody::GetBody(feature, body), E_FAIL) << "no result yet";
  EXPECT_EQ(body, nullptr);

  VOQBody* made = VOQBody::Create(factory);
  // The views installed at load make bodies storable as results.
  ASSERT_EQ(VOQFeatureGeometryHooks::AsObject(made), made);
  feature->SetResult(VOQFeatureGeometryHooks::AsObject(made));
  EXPECT_EQ(VOQGmoUtilitiesBody::GetBody(feature, body), S_OK);
  EXPECT_EQ(body, made);

  VOQCldBody* cloud = factory->CreateCldBody();
  ASSERT_EQ(VOQFeatureGeometryHooks::AsObject(cloud), cloud);
  // The cloud body replaces the earlier result. The output still holds the body from the
  // successful call, so it must be reset again here.
  feature->SetResult(VOQFeatureGeometryHooks::AsObject(cloud));
  EXPECT_EQ(VOQGmoUtilitiesBody::GetBody(feature, body), E_FAIL) << "a cloud body is no topological body";
  EXPECT_EQ(body, nullptr);
  // A null feature is a caller's error and has its own code, distinct from the E_FAIL of a feature
  // without a topological body.
  EXPECT_EQ(VOQGmoUtilitiesBody::GetBody(VOQISpecObject_var(), body), E_INVALIDARG);

  // Lets go of the feature before the document is released; otherwise the smart pointer would hold
  // it until the end of the scope.
  feature = nullptr;
  document->Release();
}

TEST(VOQBuildGeometry, ABuildWorksInTheFactoryOfItsFeaturesDocument) {
  VOQDocument* document = VOQDocument::Create();
  ASSERT_NE(document, nullptr);
  VOQISpecObject_var feature = document->GetFeatContainer()->Instanciate("CldExcavation", "CloudEditor.feat");
  // The baseline for the check after the first build opens: instantiating a feature does not yet
  // give the document a factory.
  EXPECT_EQ(document->GetGeometricFactory(), nullptr);

  VOQGeoFactory* factory = nullptr;
  VOQTopData* topData = nullptr;
  VOQFeatureGeometryHooks::OpenForBuild(feature, factory, topData);
  ASSERT_NE(factory, nullptr);
  ASSERT_NE(topData, nullptr);
  ASSERT_NE(topData->GetSoftwareConfiguration(), nullptr) << "the modeler's operators run under a configuration";
  EXPECT_EQ(topData->GetSoftwareConfiguration()->GetLevel(), 1);
  EXPECT_EQ(document->GetGeometricFactory(), factory) << "made on first use and kept by the document";
  VOQFeatureGeometryHooks::CloseAfterBuild(factory, topData);

  // A fresh variable, so that the comparison sets the second build's factory against the one kept
  // from the first.
  VOQGeoFactory* again = nullptr;
  VOQFeatureGeometryHooks::OpenForBuild(feature, again, topData);
  EXPECT_EQ(again, factory) << "one factory per model";
  VOQFeatureGeometryHooks::CloseAfterBuild(again, topData);

  // Without a feature there is no document to supply a factory: both outputs come back null, and
  // no close follows.
  VOQFeatureGeometryHooks::OpenForBuild(nullptr, factory, topData);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(topData, nullptr);
  feature = nullptr;
  document->Release();
}
