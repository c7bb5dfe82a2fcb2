#pragma once
// The arguments of `voq-host terrain FILE --crs ID [--tolerance MM] [--detail N]
// [--zones FILE] [--sampling PERCENT] --out DIR [--module LIBRARY]`: the arguments of every
// command, of the import step and of the surface step (see their groups).
//
// Errors (VOQHostError): those of the three groups and of VOQHostArgumentParser.
#include <string>
#include <vector>

#include "VOQHostCommonArguments.h"
#include "VOQHostImportOptions.h"
#include "VOQHostSurfaceOptions.h"

struct VOQHostTerrainArguments {
  VOQHostCommonArguments common;
  VOQHostImportOptions import;
  VOQHostSurfaceOptions surface;

  // Parses the words after "terrain".
  static VOQHostTerrainArguments Parse(const std::vector<std::string>& words);
  static std::string Usage();
};
