/*
 * Keeps a counted reference on each shell from the lump's construction to its destruction.
 */
#include "VOQLump.h"

VOQImplementClass(VOQLump, TypeOfClass_Implementation, VOQDomain, "")

VOQLump::VOQLump(VOQBody* body, std::vector<VOQShell*> shells) : VOQDomain(body), shells_(std::move(shells)) {
  for (VOQShell* s : shells_) s->AddRef();
}

VOQLump::~VOQLump() {
  for (VOQShell* s : shells_) s->Release();
}

VOQShell* VOQLump::GetShell(int i) const {
  // Indices start at 1: GetShell(1) answers shells_[0], GetShell(0) null.
  return (i < 1 || i > GetNbShells()) ? nullptr : shells_[static_cast<std::size_t>(i - 1)];
}
