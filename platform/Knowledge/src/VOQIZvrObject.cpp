// Meta object of the knowledge objects that external links point at.
#include "VOQIZvrObject.h"

VOQImplementInterface(VOQIZvrObject, VOQBaseUnknown)
