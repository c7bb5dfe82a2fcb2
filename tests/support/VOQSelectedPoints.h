#pragma once
// The number of points of a cloud body whose selection value is not 0: what a tool that
// selects points must leave at 0 once it is done.
#include <memory>

#include "VOQCldBody.h"

inline int VOQSelectedPoints(const VOQCldBody& body) {
  int count = 0, selected = 0;
  int* ids = nullptr;
  body.GetPointIdentifiers(count, ids);
  const std::unique_ptr<int[]> owned(ids);
  for (int k = 0; k < count; ++k) selected += body.GetPointSelection(ids[k]) != 0;
  return selected;
}
