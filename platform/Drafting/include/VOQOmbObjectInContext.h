#pragma once
// An object seen in the context of the product that holds it (its path of instances). The
// stand-in's drawings show one part, whose objects need no context: generations pass an
// empty handle, which stands for the part itself.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQOmbObjectInContext : public VOQBaseUnknown {
  VOQDeclareInterface(VOQOmbObjectInContext)
};
VOQDeclareHandle(VOQOmbObjectInContext);
