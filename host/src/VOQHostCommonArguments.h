#pragma once
// The arguments every voq-host command takes: `FILE --crs ID --out DIR [--module LIBRARY]`.
//
// FILE is the terrain file (VOQHostTerrainFile tells its format by its extension); --crs the
// CRS identifier of the model (e.g. "EPSG:32632"), which a file without its own CRS is taken
// to be in; --out the folder of the results (made when missing); --module the module library
// (VOQHostModuleLoader).
//
// Declare() adds the three options to a parser; Check(), after parsing, refuses what is
// missing. UsageLines() gives their lines of a command's usage text.
// Errors (VOQHostError): no FILE, no or an empty --crs, no or an empty --out.
#include <string>

class VOQHostArgumentParser;

struct VOQHostCommonArguments {
  std::string file;
  std::string crs;
  std::string outDir;
  std::string modulePath;  // empty: VOQHostModuleLoader::ChoosePath decides

  void Declare(VOQHostArgumentParser& parser);
  void Check() const;
  static const char* UsageLines();
};
