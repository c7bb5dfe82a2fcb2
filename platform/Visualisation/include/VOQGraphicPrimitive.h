#pragma once
// The base of the graphic primitives that representations hold: 3D lines, markers and faces,
// and 2D texts.
//
// Ownership: a primitive is a counted object. A new one holds one reference, its creator's.
// A custom representation takes that reference over when the primitive is added to it
// (VOQ3DCustomRep::AddGP, VOQ2DCustomRep::AddGP): the creator must not release it then. A
// primitive used on its own (a text measured for its box) is given up with Release().
//
// Allocation goes through the object model's allocator: `new` answers null when memory is
// exhausted or when the fault point "VOQBaseUnknown::operator new" is armed, and the caller
// skips the primitive.
//
// Every live primitive is known to the scene graph (VOQSceneGraph::GetLivePrimitives), from
// its construction to its destruction.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQGraphicPrimitive : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // 3 for the primitives placed in model space, 2 for those of a 2D representation.
  virtual int GetDimension() const = 0;

 protected:
  VOQGraphicPrimitive();
  ~VOQGraphicPrimitive() override;
};
VOQDeclareHandle(VOQGraphicPrimitive);
