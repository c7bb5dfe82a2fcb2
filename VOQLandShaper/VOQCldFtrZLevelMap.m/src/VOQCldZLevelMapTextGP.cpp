/*
 * Defines the text primitive's protected destructor out of line, as defaulted.
 */
#include "VOQCldZLevelMapTextGP.h"

VOQCldZLevelMapTextGP::~VOQCldZLevelMapTextGP() = default;
