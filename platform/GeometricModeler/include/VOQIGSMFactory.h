#pragma once
// The factory of the shape-design modeler: where shape-design features (directions ...) are
// made. Every feature container (late type "VOQFeatCont") answers it through a platform
// extension, which makes the features in that container.
#include "VOQBaseUnknown.h"
#include "VOQIGSMDirection.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQIGSMFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGSMFactory)
 public:
  // A new direction feature ("GSMDirection" of "VOQGSMShapeDesign.feat") in the container,
  // counted by the handle. Given a null reference it has no components yet (the caller sets
  // them); given a reference that is a direction with components, it takes them. Null when
  // the reference is no direction or has no components, when the feature cannot be made, or
  // when the fault point "VOQIGSMFactory::CreateDirection" is armed.
  virtual VOQIGSMDirection_var CreateDirection(const VOQISpecObject_var& reference) = 0;
};
VOQDeclareHandle(VOQIGSMFactory);
