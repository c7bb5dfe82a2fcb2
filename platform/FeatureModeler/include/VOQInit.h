#pragma once
// The initialisation the host runs on a container when it loads it (VOQDocumentOpening):
// modules register it for their container types to re-make what is not stored (event
// wiring, providers).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQInit : public VOQBaseUnknown {
  VOQDeclareInterface(VOQInit)
 public:
  // Called once per load of the container; `destroyExistingData` non-zero asks the
  // container to start empty (the host never asks it when it loads a document).
  virtual void Init(int destroyExistingData) = 0;
  // The container's root object answering the interface named `interfaceName`, counted,
  // or null when it has none.
  virtual VOQBaseUnknown* GetRootContainer(const char* interfaceName) = 0;
};
VOQDeclareHandle(VOQInit);
