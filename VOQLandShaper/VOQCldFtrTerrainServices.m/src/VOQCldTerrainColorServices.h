#pragma once
// Internals of the terrain colour services: the arithmetic of a point's colour, kept apart
// so that every step that could meet a non-finite value or an out-of-range conversion is in
// one place.
// The exported declaration, by path: this file has the same name.
#include "../../include/VOQCldTerrainColorServices.h"

// The value truncated toward zero, clamped to the range of int; 0 for NaN.
VOQ_HIDDEN int VOQCldTerrainTruncate(double value);

// (z - low) / (high - low) for low <= z <= high, high > low, all finite; computed on halves
// when the differences overflow, so the answer is always in [0, 1].
VOQ_HIDDEN double VOQCldTerrainFraction(double low, double high, double z);
