/*
 * Holds an ordered path of objects and searches it from either end for one that answers an
 * interface. AddChildElement drops nulls because SearchObject calls the entries unchecked.
 */
#include "VOQPathElement.h"

void VOQPathElement::AddChildElement(VOQBaseUnknown* object) {
  if (object) objects_.emplace_back(object);
}

VOQBaseUnknown* VOQPathElement::operator[](int i) const {
  return i >= 0 && i < GetSize() ? objects_[static_cast<std::size_t>(i)].get() : nullptr;
}

VOQBaseUnknown* VOQPathElement::SearchObject(const IID& iid, int forward) const {
  const int n = GetSize();
  for (int k = 0; k < n; ++k) {
    // With n = 3, forward visits 0, 1, 2 and backward 2, 1, 0.
    VOQBaseUnknown* object = objects_[static_cast<std::size_t>(forward ? k : n - 1 - k)].get();
    void* found = nullptr;
    if (SUCCEEDED(object->QueryInterface(iid, &found)) && found) return static_cast<VOQBaseUnknown*>(found);
  }
  return nullptr;
}
