// The process's memory figures of a step's line: memory touched during a step shows in the
// peak so far, which is never below the resident size.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "VOQHostPeakMemory.h"

namespace {

TEST(HostPeakMemory, MemoryTouchedInAStepRaisesThePeakSoFar) {
  const VOQHostPeakMemory::Figures before = VOQHostPeakMemory::Now();
  ASSERT_GT(before.residentBytes, 0u);
  EXPECT_GE(before.peakBytes, before.residentBytes);
  constexpr std::size_t kBytes = 96u << 20;
  const std::unique_ptr<char[]> block(new char[kBytes]);
  std::memset(block.get(), 1, kBytes);
  const VOQHostPeakMemory::Figures during = VOQHostPeakMemory::Now();
  EXPECT_GE(during.residentBytes, before.residentBytes + kBytes / 2);
  EXPECT_GE(during.peakBytes, before.residentBytes + kBytes / 2);
  EXPECT_GE(during.peakBytes, during.residentBytes);
  EXPECT_GE(during.peakBytes, before.peakBytes);
  EXPECT_EQ(block[kBytes - 1], 1) << "the block was touched";
}

}  // namespace
