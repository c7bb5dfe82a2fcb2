#pragma once
// The algorithm level that an operation runs at under a software configuration: the
// configuration's level, 1 (the first) for a null configuration. `feature` names the
// algorithm asked about; the stand-in has one level for all and does not read it.
#include "VOQString.h"

class VOQSoftwareConfiguration;

int GetZEKLevel(const VOQSoftwareConfiguration* configuration, const VOQString& feature);
