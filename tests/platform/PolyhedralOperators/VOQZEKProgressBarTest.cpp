// The progress object: the fraction never goes back, and an interruption sticks.
#include <gtest/gtest.h>

#include "VOQZEKProgressBar.h"

namespace {
// Drives one progress object through six calls of Progress, first with no function and then with
// Answer, whose result the test switches through g_answer.
int g_answer = 0;
int Answer() { return g_answer; }
}  // namespace

TEST(VOQZEKProgressBarTest, FractionIsClampedAndInterruptionSticks) {
  auto* bar = new VOQZEKProgressBar;
  EXPECT_FALSE(bar->Progress(0.5)) << "no function: never interrupted";
  EXPECT_FALSE(bar->Progress(0.2));
  EXPECT_DOUBLE_EQ(bar->GetFraction(), 0.5);
  EXPECT_FALSE(bar->Progress(7.0));
  EXPECT_DOUBLE_EQ(bar->GetFraction(), 1.0);
  g_answer = 0;
  bar->SetProgressBarFunction(&Answer);
  EXPECT_FALSE(bar->Progress(1.0));
  g_answer = 1;
  EXPECT_TRUE(bar->Progress(1.0));
  g_answer = 0;
  // Answer gives 0 again here, so the true can only come from the interruption kept from the
  // previous call.
  EXPECT_TRUE(bar->Progress(1.0)) << "once asked to stop, the operation stays stopped";
  EXPECT_TRUE(bar->IsInterrupted());
  EXPECT_EQ(bar->GetNbCalls(), 6);
  bar->Release();
}
