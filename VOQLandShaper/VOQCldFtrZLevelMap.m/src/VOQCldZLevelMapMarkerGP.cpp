/*
 * Defines the marker primitive's destructor out of line, with default cleanup.
 */
#include "VOQCldZLevelMapMarkerGP.h"

VOQCldZLevelMapMarkerGP::~VOQCldZLevelMapMarkerGP() = default;
