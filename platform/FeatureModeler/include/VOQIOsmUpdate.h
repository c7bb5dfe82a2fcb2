#pragma once
// The update of a feature as the host's update mechanism drives it. A feature that answers
// it is updated through it (VOQISpecObject::Update); VOQOsmUpdateAdapter gives the host's
// behaviour, which extensions refine.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIOsmUpdate : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIOsmUpdate)
 public:
  // Brings the feature up to date (runs its build); the build's result code.
  virtual HRESULT Update() = 0;
  // 1 when the feature is up to date.
  virtual int IsUpToDate() = 0;
  virtual void SetUpToDate(bool upToDate) = 0;
};
VOQDeclareHandle(VOQIOsmUpdate);
