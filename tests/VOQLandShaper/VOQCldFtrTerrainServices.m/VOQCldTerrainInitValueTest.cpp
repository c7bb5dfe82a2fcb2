// Default values, bounds and steps of the terrain features' parameters, scaled by the
// tolerance scale of the feature's model.
#include <gtest/gtest.h>

#include <array>

#include "VOQCldTerrainInitValue.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQDocument.h"

namespace {

using Values = std::array<double, 4>;

// Runs each test once per scale in ModelScales. The scale is set through the feature, so SetUp
// must make document and feature before SetScale; if that fails, the test body does not run.
class CldTerrainInitValue : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    feature_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    ASSERT_EQ(VOQCldToleranceInitValue::SetScale(feature_, GetParam()), S_OK);
  }
  void TearDown() override {
    // The handle is dropped before the document whose container holds the feature is released.
    feature_ = nullptr;
    document_->Release();
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
};

TEST_P(CldTerrainInitValue, LengthsGrowWithTheScaleAndTheSlopeDoesNot) {
  const double s = GetParam();
  Values surface{}, refine{}, height{}, slope{};
  VOQCldTerrainInitValue::InitTerrainSurface(feature_, surface.data());
  VOQCldTerrainInitValue::InitRefineTerrain(feature_, refine.data());
  VOQCldTerrainInitValue::InitExcavation(feature_, height.data(), slope.data());
  // With s = 10 this is {100, 0, 10000, 10}: the value, both bounds and the step all scale, and
  // the lower bound stays 0.
  EXPECT_EQ(surface, (Values{10 * s, 0, 1000 * s, s}));
  EXPECT_EQ(refine, surface);
  // Compared with a tolerance, since 0.1 * s may be rounded differently from the computed step.
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(height[i], (Values{10 * s, -1000 * s, 1000 * s, 0.1 * s})[i]);
  EXPECT_EQ(slope, (Values{1, 0, 10, 1}));
}

INSTANTIATE_TEST_SUITE_P(ModelScales, CldTerrainInitValue, ::testing::Values(1.0, 10.0, 0.5));

TEST(CldTerrainInitValueWithoutModel, AFeatureWithoutDocumentHasTheStandardScale) {
  Values values{};
  VOQCldTerrainInitValue::InitTerrainSurface(nullptr, values.data());
  EXPECT_EQ(values, (Values{10, 0, 1000, 1}));
}

}  // namespace
