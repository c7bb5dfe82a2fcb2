// Meta object of the geolocated-import feature's terrain interface.
#include "VOQITrnGeolocatedImport.h"

VOQImplementInterface(VOQITrnGeolocatedImport, VOQBaseUnknown)
