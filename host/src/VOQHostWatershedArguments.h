#pragma once
// The arguments of `voq-host watershed FILE --crs ID [--threshold MM] [--tolerance MM]
// [--detail N] [--zones FILE] [--sampling PERCENT] [--drops FILE] [--catchments FILE]
// --out DIR [--module LIBRARY]`: the arguments of every command, of the import and of the
// surface step (see their groups), and the watershed's own:
//
// --threshold: the depth threshold, millimetres, a finite number >= 0 (default 0): basins
// shallower than it are merged into the basin they spill into;
// --drops: the water-drop file (VOQHostDropFile; read by the command, not here);
// --catchments: the catchment file (VOQHostCatchmentFile; likewise).
//
// Errors (VOQHostError): those of the three groups and of VOQHostArgumentParser, a threshold
// that is not a number or is negative, an empty --drops or --catchments.
#include <string>
#include <vector>

#include "VOQHostCommonArguments.h"
#include "VOQHostImportOptions.h"
#include "VOQHostSurfaceOptions.h"

struct VOQHostWatershedArguments {
  VOQHostCommonArguments common;
  VOQHostImportOptions import;
  VOQHostSurfaceOptions surface;
  double thresholdMm = 0.0;
  std::string dropsFile;       // empty: no drops
  std::string catchmentsFile;  // empty: no catchments

  // Parses the words after "watershed".
  static VOQHostWatershedArguments Parse(const std::vector<std::string>& words);
  static std::string Usage();
};
