#pragma once
// A visitor of the knowledge tree: it is shown the parameters (and other knowledge objects)
// that a publisher holds, one call per object.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIVisitor : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIVisitor)
 public:
  // Hears one visited object; `flag` is the one the visit was asked with. What the result
  // means is the visitor's: the visit goes on whatever it answers.
  virtual HRESULT Visit(VOQBaseUnknown* element, int flag) = 0;
};
VOQDeclareHandle(VOQIVisitor);
