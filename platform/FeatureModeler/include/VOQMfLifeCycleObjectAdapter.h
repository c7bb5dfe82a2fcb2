#pragma once
// The host's deletion of a feature, base of the module's life-cycle extensions (BOA of
// LifeCycleObject): remove takes the extended feature out of the model
// (VOQISpecObject::RemoveFromModel), so that it points at nothing any more; the object and
// its extensions, this one among them, live on until its last handle goes, so that a caller
// holding this interface may still release it. Nothing happens when the extension extends
// no feature in a model.
#include "LifeCycleObject.h"

class VOQMfLifeCycleObjectAdapter : public LifeCycleObject {
  VOQDeclareClass
 public:
  void remove(int flag) override;
};
