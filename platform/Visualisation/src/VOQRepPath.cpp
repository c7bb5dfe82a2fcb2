/*
 * Reads and shortens a path of representations: indices start at 0, removal drops only the last
 * entry, and Locate gives -1 when nothing matches.
 */
#include "VOQRepPath.h"

bool VOQRepPath::RemoveChildren() {
  if (reps_.empty()) return false;
  reps_.pop_back();
  return true;
}

VOQRep* VOQRepPath::operator[](int i) const {
  return i >= 0 && i < GetSize() ? reps_[static_cast<std::size_t>(i)].get() : nullptr;
}

int VOQRepPath::Locate(const VOQRep* rep) const {
  for (int i = 0; i < GetSize(); ++i)
    if (reps_[static_cast<std::size_t>(i)].get() == rep) return i;
  return -1;
}
