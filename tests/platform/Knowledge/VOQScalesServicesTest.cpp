// The knowledge scale services: tolerances that follow the model's scale, and a host
// without them.
#include <gtest/gtest.h>

#include "VOQDocument.h"
#include "VOQExtremeScaleServices.h"
#include "VOQFaultPoints.h"
#include "VOQGlobalFunctions2.h"

namespace {

TEST(VOQScalesServices, TolerancesFollowTheScaleOfTheModel) {
  VOQIScalesServices_var services = VOQGlobalFunctions2::GetScalesServices();
  ASSERT_TRUE(services);
  EXPECT_EQ(services->GetTolerance(nullptr).GetLengthTolerance(), 0.001) << "the standard scale";
  EXPECT_EQ(services->GetTolerance(nullptr).GetAngularTolerance(), 1.0e-4);

  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var feature = document->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    ASSERT_EQ(VOQExtremeScaleServices::SetModelScale(document, 100.0), S_OK);
    const VOQScaleTolerance tolerance = services->GetTolerance(feature);
    EXPECT_DOUBLE_EQ(tolerance.GetLengthTolerance(), 0.1) << "lengths grow with the model";
    EXPECT_EQ(tolerance.GetAngularTolerance(), 1.0e-4) << "angles do not";
  }
  document->Release();
}

TEST(VOQScalesServices, AHostWithoutThemAnswersNull) {
  VOQFaultGuard none("VOQGlobalFunctions2::GetScalesServices");
  EXPECT_FALSE(VOQGlobalFunctions2::GetScalesServices());
}

}  // namespace
