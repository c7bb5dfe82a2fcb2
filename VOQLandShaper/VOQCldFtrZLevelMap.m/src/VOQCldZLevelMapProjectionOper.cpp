/*
 * Defines the projection operator's public destructor out of line, as defaulted.
 */
#include "VOQCldZLevelMapProjectionOper.h"

VOQCldZLevelMapProjectionOper::~VOQCldZLevelMapProjectionOper() = default;
