#pragma once
// The arguments of `voq-host contours FILE --crs ID [--step M] [--minor N] [--tolerance MM]
// [--detail N] [--zones FILE] [--sampling PERCENT] --out DIR [--module LIBRARY]`: the
// arguments of every command, of the import and of the surface step (see their groups), and
// the contour map's own:
//
// --step: the altitude between two major contours, metres, a finite number above 0; absent
// (stepMetres 0), the command chooses it from the terrain's altitudes;
// --minor: the number of minor contours between two majors, an integer from 0 to 1000
// (default 4).
//
// Errors (VOQHostError): those of the three groups and of VOQHostArgumentParser, a step that
// is not a number or not above 0, a minor count that is not an integer from 0 to 1000.
#include <string>
#include <vector>

#include "VOQHostCommonArguments.h"
#include "VOQHostImportOptions.h"
#include "VOQHostSurfaceOptions.h"

struct VOQHostContoursArguments {
  static constexpr int kMaxMinor = 1000;

  VOQHostCommonArguments common;
  VOQHostImportOptions import;
  VOQHostSurfaceOptions surface;
  double stepMetres = 0.0;  // 0: chosen after the terrain's altitudes
  int minor = 4;

  // Parses the words after "contours".
  static VOQHostContoursArguments Parse(const std::vector<std::string>& words);
  static std::string Usage();
};
