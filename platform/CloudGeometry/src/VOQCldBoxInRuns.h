#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "VOQMathBox.h"
#include "VOQThreadPool.h"

// The box of the items 1..n, range(first, last) giving the box of items first..last: in runs
// of 65,536 items on the pool's threads when there is more than one run and a pool of several
// threads, else in one call. A box is a minimum and a maximum, so the runs' boxes merged in
// order give the very box of one pass.
template <class Range>
VOQMathBox VOQCldBoxInRuns(int n, VOQThreadPool* pool, const Range& range) {
  constexpr int kRun = 1 << 16;
  const std::size_t runs = (static_cast<std::size_t>(std::max(n, 0)) + kRun - 1) / kRun;
  if (!pool || pool->Threads() < 2 || runs < 2) return range(1, n);
  std::vector<VOQMathBox> boxes(runs);
  pool->For(runs, [&](std::size_t r) {
    const int first = static_cast<int>(r) * kRun + 1;
    boxes[r] = range(first, std::min(n, first + kRun - 1));
  });
  VOQMathBox box;
  for (const VOQMathBox& b : boxes) box.AddInside(b);
  return box;
}
