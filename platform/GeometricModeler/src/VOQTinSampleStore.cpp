/*
 * Keeps the sample states and the above-tolerance total in step with the triangulation as samples
 * become vertices and triangles change.
 */
#include "VOQTinSampleStore.h"

std::size_t VOQTinSampleStore::Distinct() const {
  std::size_t distinct = 0;
  for (const std::uint8_t st : state_) distinct += !(st & kDuplicate);
  return distinct;
}

std::int32_t VOQTinSampleStore::AddVertex(std::int32_t s) {
  const std::int32_t v = tin_.AddVertex(MakeVertex(s), s);
  state_[static_cast<std::size_t>(s)] |= kVertex;
  return v;
}

void VOQTinSampleStore::Gather() {
  const std::size_t triangles = tin_.TriangleCount();
  GrowTriangles(triangles);
  queue_.Grow(triangles);
  for (const std::int32_t t : tin_.Touched()) {
    GatherSamples(t);
    VOQTinTriangulation::Triangle& d = tin_.Record(t);
    above_ -= static_cast<std::size_t>(d.above);
    // Apply subtracts this count again, so it must be zero by then: with 3 here, a total of 10
    // drops to 7, not 4.
    d.above = 0;
  }
  tin_.ClearTouched();
}
