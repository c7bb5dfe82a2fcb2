/*
 * Defines the line primitive's destructor out of line, with default cleanup.
 */
#include "VOQCldZLevelMapLineGP.h"

VOQCldZLevelMapLineGP::~VOQCldZLevelMapLineGP() = default;
