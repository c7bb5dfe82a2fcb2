#pragma once
// An independent reference for conversions between coordinate reference systems: OGR asked
// directly, in the systems' own units and the traditional GIS axis order (easting or
// longitude first).

// Converts (x, y) in place from `source` into `target` (any text OGR reads); false, with a
// test failure recorded, when OGR cannot.
bool VOQOgrConvert(const char* source, const char* target, double& x, double& y);
