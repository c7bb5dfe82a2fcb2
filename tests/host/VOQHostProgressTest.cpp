// The progress line of a step: silent for quick steps, a few lines a second after the
// first second, and the step's duration at the end when anything was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "VOQHostProgress.h"

namespace {

// A clock the test moves by hand, and the stream the progress writes to.
class HostProgressTest : public ::testing::Test {
 protected:
  VOQHostProgress::Clock Clock() {
    return [this] { return now_; };
  }
  double now_ = 1000.0;
  std::ostringstream out_;
};

TEST_F(HostProgressTest, QuickStepPrintsNothing) {
  VOQHostProgress p("importing", out_, false, Clock());
  for (double t : {0.0, 0.3, 0.6, 0.99}) {
    now_ = 1000.0 + t;
    p.Update(t);
  }
  now_ = 1000.9;
  EXPECT_NEAR(p.Finish(), 0.9, 1e-9);
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(p.HasPrinted());
}

TEST_F(HostProgressTest, LongStepPrintsChangedPercentagesAtMostFourTimesASecond) {
  {
    VOQHostProgress p("meshing", out_, false, Clock());
    const struct {
      double at, fraction;
    } updates[] = {
        {0.5, 0.05},   // quiet: within the first second
        {1.0, 0.105},  // printed
        {1.1, 0.15},   // too soon after the last line
        {1.3, 0.305},  // printed
        {1.6, 0.309},  // same whole percentage: nothing new to say
        {1.9, 0.425},  // printed
        {2.2, 1.0},    // printed
    };
    for (const auto& u : updates) {
      now_ = 1000.0 + u.at;
      p.Update(u.fraction);
    }
    now_ = 1002.34;
  }  // the destructor ends the step
  EXPECT_EQ(out_.str(),
            "meshing... 10%\nmeshing... 30%\nmeshing... 42%\nmeshing... 100%\nmeshing... done in 2.3 s\n");
}

TEST_F(HostProgressTest, OnATerminalEachLineOverwritesTheLastAndOnlyTheEndFeedsALine) {
  VOQHostProgress p("analysing", out_, true, Clock());
  now_ = 1001.5;
  p.Update(0.5);
  now_ = 1002.0;
  p.Update(0.75);
  now_ = 1012.25;
  EXPECT_NEAR(p.Finish(), 12.25, 1e-9);
  EXPECT_EQ(out_.str(), "\ranalysing... 50%    \ranalysing... 75%    \ranalysing... done in 12.2 s    \n");
}

TEST_F(HostProgressTest, ManyUpdatesGiveFewLines) {
  VOQHostProgress p("writing", out_, false, Clock());
  for (int i = 0; i <= 3000; ++i) {
    now_ = 1000.0 + i * 0.001;  // 3 s of updates every millisecond
    p.Update(i / 3000.0);
  }
  p.Finish();
  const std::string text = out_.str();
  const auto lines = std::count(text.begin(), text.end(), '\n');
  EXPECT_GE(lines, 5);
  EXPECT_LE(lines, 10) << "2 s of printing at most 4 lines a second, and the final line";
}

TEST_F(HostProgressTest, FractionsAreClampedAndFinishIsIdempotent) {
  VOQHostProgress p("step", out_, false, Clock());
  now_ = 1001.0;
  p.Update(std::nan(""));
  now_ = 1001.5;
  p.Update(7.0);
  now_ = 1002.0;
  p.Update(-1.0);
  now_ = 1003.0;
  EXPECT_DOUBLE_EQ(p.Finish(), 3.0);
  now_ = 1009.0;
  EXPECT_DOUBLE_EQ(p.Finish(), 3.0);
  EXPECT_DOUBLE_EQ(p.ElapsedSeconds(), 3.0) << "the duration stays that of the finished step";
  p.Update(0.5);
  EXPECT_EQ(out_.str(), "step... 0%\nstep... 100%\nstep... 0%\nstep... done in 3.0 s\n");
}

}  // namespace
