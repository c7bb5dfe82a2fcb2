/*
 * Records a tolerance's positive error indicator as the last-error text, e.g. "Tolerance error 3";
 * zero or a negative value leaves the last error alone.
 */
#include "VOQToleranceError.h"

#include <string>

#include "VOQError.h"
#include "VOQTolerance.h"

void VOQToleranceError(const VOQTolerance& tolerance) {
  if (tolerance.GetErrorIndicator() > 0)
    VOQError::VOQSetLastError("Tolerance error " + std::to_string(tolerance.GetErrorIndicator()));
}
