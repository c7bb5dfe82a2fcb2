/*
 * Writes the first part of several anonymous mappings, hands them all to one pager, starts and
 * stops it, then asks the kernel which pages are resident. Each mapping extends 1 MiB beyond the
 * region given to the pager, so a commit past the region's end shows up there. The pager is
 * declared after the mappings and so is destroyed before they are unmapped.
 */
#include "VOQTinPager.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
// An anonymous mapping in small pages (so that residency is known page by page), unmapped
// at the end.
struct Mapping {
  std::size_t bytes;
  char* p;
  explicit Mapping(std::size_t n) : bytes(n) {
    void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    p = m == MAP_FAILED ? nullptr : static_cast<char*>(m);
    if (p) madvise(p, n, MADV_NOHUGEPAGE);
  }
  ~Mapping() {
    if (p) munmap(p, bytes);
  }
  // The pages of [from, to) are all resident (or, resident: false, none is).
  bool Resident(std::size_t from, std::size_t to, bool resident) const {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // mincore needs a page-aligned start, so the page holding `from` is checked whole.
    from = from / page * page;
    // A region used whole gives an empty range, which passes for either expectation.
    if (to <= from) return true;
    std::vector<unsigned char> in((to - from + page - 1) / page);
    if (mincore(p + from, to - from, in.data()) != 0) return false;
    // Only the lowest bit of each byte tells residency; the others are reserved.
    for (const unsigned char c : in)
      if (((c & 1) != 0) != resident) return false;
    return true;
  }
};

TEST(VOQTinPager, CommitsAheadOfTheUseWithoutChangingWrittenBytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kPad = kMiB;  // mapped past the region, never to be committed
  struct Case {
    const char* why;
    std::size_t bytes, used;
  };
  const std::vector<Case> cases = {
      {"a long region: committed from its use to the lead past it", 24 * kMiB, 3 * kMiB + 100},
      {"a region shorter than the lead: committed to its end and no further", 5 * kMiB + 3 * 4096, 0},
      {"a region used whole: nothing to commit", 2 * kMiB, 2 * kMiB},
  };
  // Held by pointer because a copied Mapping would unmap the same memory twice.
  std::vector<std::unique_ptr<Mapping>> maps;
  VOQTinPager pager;
  for (const Case& k : cases) {
    maps.push_back(std::make_unique<Mapping>(k.bytes + kPad));
    Mapping& m = *maps.back();
    ASSERT_NE(m.p, nullptr) << k.why;
    for (std::size_t b = 0; b < k.used; ++b) m.p[b] = static_cast<char>(b * 7 + 1);
    pager.Add(m.p, k.bytes, k.used);
  }
  // Nothing waits in between: the checks need the lead committed by the time Stop returns.
  pager.Start();
  pager.Stop();
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    const Mapping& m = *maps[c];
    std::size_t changed = 0;
    for (std::size_t b = 0; b < k.used; ++b) changed += m.p[b] != static_cast<char>(b * 7 + 1);
    EXPECT_EQ(changed, 0u) << k.why;
    const std::size_t lead = std::min(k.bytes, k.used + VOQTinPager::kAhead);
    EXPECT_TRUE(m.Resident(k.used, lead, true)) << k.why;
    // Past the region nothing is touched (rounded to whole small pages).
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // With 16 KiB pages, 5 MiB + 12 KiB ends inside a page, which is left out.
    const std::size_t end = (k.bytes + page - 1) / page * page;
    EXPECT_TRUE(m.Resident(end, k.bytes + kPad, false)) << k.why;
    // Read after the residency checks, since reading an untouched page would itself make it
    // resident.
    std::size_t nonZero = 0;
    for (std::size_t b = k.used; b < lead; ++b) nonZero += m.p[b] != 0;
    EXPECT_EQ(nonZero, 0u) << k.why;
  }
}
}  // namespace
