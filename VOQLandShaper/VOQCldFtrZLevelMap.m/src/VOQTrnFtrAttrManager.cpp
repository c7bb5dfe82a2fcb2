/*
 * Defines the attribute manager's public destructor out of line, as defaulted.
 */
#include "VOQTrnFtrAttrManager.h"

VOQTrnFtrAttrManager::~VOQTrnFtrAttrManager() = default;
