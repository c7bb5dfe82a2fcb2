/*
 * Defines the bag's destructor out of line, with default member cleanup.
 */
#include "VOQCldZLevelMap2DBagRep.h"

VOQCldZLevelMap2DBagRep::~VOQCldZLevelMap2DBagRep() = default;
