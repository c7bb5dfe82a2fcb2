/*
 * Defines the constant context named "DTM", its second argument true.
 */
#include "VOQCldDTMContext.h"

const VOQCldConfigurationContext VOQCldDTMContext{"DTM", true};
