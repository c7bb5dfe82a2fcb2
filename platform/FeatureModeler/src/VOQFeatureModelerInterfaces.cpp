// Meta objects of the feature modeler's interfaces.
#include "VOQIAttrBehavior.h"
#include "VOQIBuild.h"
#include "VOQIContainer.h"
#include "VOQIIcon.h"
#include "VOQIOsmUpdate.h"
#include "VOQIPLMNavRepReference.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQISpecObject.h"
#include "VOQISpecVisibleChild.h"
#include "VOQIUpgrade.h"
#include "VOQIUpgradeContext.h"
#include "VOQIVisuChildren.h"

// The interfaces below are rooted directly in VOQBaseUnknown, so none of them is registered as a
// kind of another. An interface needs its line in exactly one source file, since a second one
// would define the same meta object twice; VOQIMechanicalFeature and others have theirs in files
// of their own.
VOQImplementInterface(VOQISpecObject, VOQBaseUnknown)
VOQImplementInterface(VOQIContainer, VOQBaseUnknown)
VOQImplementInterface(VOQISpecAttrKey, VOQBaseUnknown)
VOQImplementInterface(VOQISpecAttrAccess, VOQBaseUnknown)
VOQImplementInterface(VOQIBuild, VOQBaseUnknown)
VOQImplementInterface(VOQIOsmUpdate, VOQBaseUnknown)
VOQImplementInterface(VOQIAttrBehavior, VOQBaseUnknown)
VOQImplementInterface(VOQIIcon, VOQBaseUnknown)
VOQImplementInterface(VOQISpecVisibleChild, VOQBaseUnknown)
VOQImplementInterface(VOQIVisuChildren, VOQBaseUnknown)
VOQImplementInterface(VOQIUpgrade, VOQBaseUnknown)
VOQImplementInterface(VOQIUpgradeContext, VOQBaseUnknown)
VOQImplementInterface(VOQIPLMNavRepReference, VOQBaseUnknown)
