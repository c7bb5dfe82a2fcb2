#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "VOQMathBox.h"
#include "VOQThreadPool.h"

// The box of the items 1..n, range(first, last) giving the box of items first..last: in runs
// of 65,536 items, on the pool's threads when there is a pool (VOQThreadPool::ForRange). A box
// is a minimum and a maximum, so the runs' boxes merged in order give the very box of one
// pass.
template <class Range>
VOQMathBox VOQCldBoxInRuns(int n, VOQThreadPool* pool, const Range& range) {
  constexpr std::size_t kRun = std::size_t(1) << 16;
  const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
  std::vector<VOQMathBox> boxes((count + kRun - 1) / kRun);
  VOQThreadPool::ForRange(pool, count, kRun, [&](std::size_t begin, std::size_t end) {
    boxes[begin / kRun] = range(static_cast<int>(begin) + 1, static_cast<int>(end));
  });
  VOQMathBox box;
  for (const VOQMathBox& b : boxes) box.AddInside(b);
  return box;
}
