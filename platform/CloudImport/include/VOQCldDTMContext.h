#pragma once
// The digital-terrain-model context of the cloud layer ("DTM"): the one that terrain imports
// set for their duration (VOQCldConfigurations::SetContext(&VOQCldDTMContext)).
#include "VOQCldConfigurationContext.h"

extern const VOQCldConfigurationContext VOQCldDTMContext;
