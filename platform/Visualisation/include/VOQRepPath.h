#pragma once
// A path of representations, from the root the host's visualisation draws down to the one a
// pick or a highlight designates. Each representation on it is counted while it is there.
// A value type: copies share the representations.
#include <vector>

#include "VOQRep.h"

class VOQRepPath {
 public:
  VOQRepPath() = default;

  // Appends `rep` as the new leaf (a reference is taken).
  void AddChildren(VOQRep& rep) { reps_.emplace_back(&rep); }
  // Removes the leaf; false when the path is empty.
  bool RemoveChildren();
  void Empty() { reps_.clear(); }

  int GetSize() const { return static_cast<int>(reps_.size()); }
  bool IsEmpty() const { return reps_.empty(); }
  // Representation i, from 0 (the root) to GetSize() - 1 (the leaf), not counted; null outside.
  VOQRep* operator[](int i) const;
  VOQRep* GetLeaf() const { return reps_.empty() ? nullptr : reps_.back().get(); }
  // Position of `rep` (0 the root), or -1 when it is not on the path.
  int Locate(const VOQRep* rep) const;

 private:
  std::vector<VOQRep_var> reps_;
};
