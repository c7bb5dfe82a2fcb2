/*
 * Lets three option groups register with one parser, parses the words in one go and checks the
 * common arguments only afterwards, when their values are in place.
 */
#include "VOQHostTerrainArguments.h"

#include "VOQHostArgumentParser.h"

VOQHostTerrainArguments VOQHostTerrainArguments::Parse(const std::vector<std::string>& words) {
  VOQHostTerrainArguments a;
  VOQHostArgumentParser parser;
  a.common.Declare(parser);
  a.import.Declare(parser);
  a.surface.Declare(parser);
  a.common.file = parser.Parse(words);
  a.common.Check();
  // The surface group's handlers point into `a`; the parser that holds them ends with this call.
  return a;
}

std::string VOQHostTerrainArguments::Usage() {
  return std::string(
             "voq-host terrain FILE --crs ID [--tolerance MM] [--detail N] [--zones FILE]\n"
             "                 [--sampling PERCENT] --out DIR [--module LIBRARY]\n"
             "  a terrain surface of FILE within the tolerance: terrain.ply, terrain.png, report.txt\n") +
         VOQHostCommonArguments::UsageLines() + VOQHostSurfaceOptions::UsageLines() + VOQHostImportOptions::UsageLines();
}
