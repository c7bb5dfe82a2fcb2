/*
 * Answers the configuration's level, or 1 when the configuration is null.
 */
#include "VOQZEKLevel.h"

#include "VOQSoftwareConfiguration.h"

int GetZEKLevel(const VOQSoftwareConfiguration* configuration, const VOQString&) {
  return configuration ? configuration->GetLevel() : 1;
}
