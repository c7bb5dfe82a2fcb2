#pragma once
// Reports a tolerance object in error (VOQTolerance::GetErrorIndicator positive): the host's
// last error (VOQError::VOQGetLastError) becomes "Tolerance error <indicator>". Nothing for
// an object without error.
class VOQTolerance;

void VOQToleranceError(const VOQTolerance& tolerance);
