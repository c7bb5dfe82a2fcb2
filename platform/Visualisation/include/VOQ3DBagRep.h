#pragma once
// A bag of 3D representations: it draws its children in the order they were added.
// Ownership as VOQRep.h says: AddChild takes over the caller's reference on the child.
#include "VOQ3DRep.h"

class VOQ3DBagRep : public VOQ3DRep {
  VOQDeclareClass
 public:
  // A new empty bag with one reference (the caller's); null when memory is exhausted or the
  // fault point "VOQ3DBagRep::CreateRep" is armed.
  static VOQ3DBagRep* CreateRep();
  VOQ3DBagRep() = default;

  // Appends `child`, taking over the caller's reference. E_INVALIDARG (the caller keeps its
  // reference) for a representation that is not 3D, that is this bag or holds it.
  HRESULT AddChild(VOQRep& child);
  // Removes `child` and releases the bag's reference on it; S_FALSE when it is no child.
  HRESULT RemoveChild(VOQRep& child) { return RemoveChildRep(child); }
  // Releases every child.
  void Empty() { ReleaseContent(); }

 protected:
  ~VOQ3DBagRep() override = default;
};
VOQDeclareHandle(VOQ3DBagRep);
