// Meta objects of the cloud-feature layer's interfaces.
#include "VOQICldAppContext.h"

VOQImplementInterface(VOQICldAppContext, VOQBaseUnknown)
