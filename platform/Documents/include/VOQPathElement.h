#pragma once
// A path in the product structure, from the root to the leaf the user points at: the
// objects of each level (occurrences, the part, a feature), each counted. A value type.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQPathElement {
 public:
  VOQPathElement() = default;

  // Appends `object` as the new leaf (a reference is taken); null is ignored.
  void AddChildElement(VOQBaseUnknown* object);
  int GetSize() const { return static_cast<int>(objects_.size()); }
  // Object i, from 0 (the root) to GetSize() - 1 (the leaf), not counted; null outside.
  VOQBaseUnknown* operator[](int i) const;

  // The first object of the path that answers `iid`, searched from the leaf towards the root
  // (forward 0) or from the root towards the leaf (forward non-zero); answers that interface
  // with a reference for the caller, or null when no object answers it. Cost: one query
  // per level.
  VOQBaseUnknown* SearchObject(const IID& iid, int forward = 0) const;

 private:
  std::vector<VOQBaseUnknown_var> objects_;
};
