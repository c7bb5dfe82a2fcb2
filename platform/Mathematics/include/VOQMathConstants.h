#pragma once
// Numerical constants of the host's mathematics.
#include <cfloat>

// The largest finite double: the start value of minimum searches (and, negated, of maximum ones).
inline constexpr double VOQdoubleMax = DBL_MAX;

inline constexpr double VOQPI = 3.14159265358979323846;
inline constexpr double VOQPIBY2 = VOQPI / 2.0;
inline constexpr double VOQPIBY4 = VOQPI / 4.0;

// Angle conversions: multiply degrees by VOQDegreeToRadian to get radians, and back.
inline constexpr double VOQDegreeToRadian = VOQPI / 180.0;
inline constexpr double VOQRadianToDegree = 180.0 / VOQPI;
