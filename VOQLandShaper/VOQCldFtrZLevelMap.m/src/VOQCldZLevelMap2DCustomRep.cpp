/*
 * Defines the representation's destructor out of line, with default member cleanup.
 */
#include "VOQCldZLevelMap2DCustomRep.h"

VOQCldZLevelMap2DCustomRep::~VOQCldZLevelMap2DCustomRep() = default;
