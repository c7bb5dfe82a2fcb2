#pragma once
// The fixture of the tests that run the image mapping's shader pipelines: textures of at most
// 64 texels a side (so that small images already tile), no assertion recorded from before,
// and at the end every temporary copy of an image deleted, the fault points disarmed and the
// texture limit back to its default.
#include <gtest/gtest.h>

#include "VOQAssertionCount.h"
#include "VOQFaultPoints.h"
#include "VOQLandShaperExport.h"
#include "VOQShaderScene.h"
#include "VisTextureFactory.h"

class VOQShaderPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    ASSERT_EQ(VisTextureFactory::SetMaxTextureSize(64), S_OK);
    VOQAssertionRecord::Clear();
    files_ = VOQTemporaryFileCount();
  }
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    VisTextureFactory::SetMaxTextureSize(VisTextureFactory::kDefaultMaxTextureSize);
    EXPECT_EQ(VOQTemporaryFileCount(), files_) << "every copy is deleted";
    VOQAssertionRecord::Clear();
  }

 private:
  int files_ = 0;
};
