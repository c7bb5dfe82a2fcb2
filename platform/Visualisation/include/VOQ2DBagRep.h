#pragma once
// A bag of 2D representations: it draws its children in the order they were added, in its
// plane. Ownership as VOQRep.h says: AddChild takes over the caller's reference on the child.
#include "VOQ2DRep.h"

class VOQ2DBagRep : public VOQ2DRep {
  VOQDeclareClass
 public:
  // A new empty bag (one reference, the caller's); null when memory is exhausted.
  VOQ2DBagRep() = default;

  // Appends `child`, taking over the caller's reference. E_INVALIDARG (the caller keeps its
  // reference) for a representation that is not 2D, that is this bag or holds it.
  HRESULT AddChild(VOQRep& child);
  HRESULT RemoveChild(VOQRep& child) { return RemoveChildRep(child); }
  void Empty() { ReleaseContent(); }

 protected:
  ~VOQ2DBagRep() override = default;
};
