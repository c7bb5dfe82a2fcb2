/*
 * Defines the point set's public destructor out of line, as defaulted.
 */
#include "VOQCldZLevelMapPointSet.h"

VOQCldZLevelMapPointSet::~VOQCldZLevelMapPointSet() = default;
