#pragma once
// The cloud tools of a cloud feature: Disassemble (one new cloud feature per set of scans of
// a body the feature gives) and Extract (a new cloud feature holding a body the feature
// gives). Features answer it through a VOQCldFtrBaseToolsImpl subclass, which carries the
// contracts; the bodies come from the two last operations, which the subclass overrides.
#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQICldTools : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldTools)
 public:
  virtual HRESULT Disassemble(VOQListValVOQISpecObject_var& created) = 0;
  virtual HRESULT Extract(VOQISpecObject_var& created) = 0;
  virtual VOQCldBody* GetCldBodyToDisassemble() = 0;
  virtual VOQCldBody* GetCldBodyToExtract() = 0;
};
VOQDeclareHandle(VOQICldTools);
inline constexpr IID IID_VOQICldTools = VOQICldTools::ClassId();
