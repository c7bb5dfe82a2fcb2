#pragma once
// The process's geolocation services, and the systems they make, for the tests of the
// services.
#include <gtest/gtest.h>

#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQIGLServices.h"

class VOQGLServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = VOQGetGLServices();
    ASSERT_TRUE(services_);
  }
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
  VOQIGLCRS_var Crs(const char* id) {
    VOQIGLCRS_var crs;
    EXPECT_EQ(services_->GetCRS(id, crs), S_OK) << id << ": " << VOQError::VOQGetLastError();
    return crs;
  }
  VOQIGLServices_var services_;
};
