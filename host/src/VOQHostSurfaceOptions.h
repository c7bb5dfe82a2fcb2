#pragma once
// The options of a command's terrain-surface step:
// `[--tolerance MM] [--detail N] [--zones FILE]`.
//
// --tolerance: the largest vertical deviation of the surface from a sample, in millimetres,
// finite and > 0 (default 100); --detail: the share of the samples that may become vertices,
// an integer in [10, 5000] (default 5000, every sample may: the tolerance alone decides; N
// lets at most N / 5000 of them be vertices, and the surface may then leave the tolerance);
// --zones: the working-zone file (VOQHostZoneFile; read by the surface step, not here).
//
// Errors (VOQHostError): a value that is not a number, a tolerance not above 0, a detail that
// is not an integer from 10 to 5000, an empty --zones.
#include <string>

class VOQHostArgumentParser;

struct VOQHostSurfaceOptions {
  double toleranceMm = 100.0;
  int detail = 5000;
  std::string zonesFile;  // empty: no working zones

  void Declare(VOQHostArgumentParser& parser);
  static const char* UsageLines();
};
