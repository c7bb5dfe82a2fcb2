/*
 * Turns the words of the command line into one argument structure: the three shared groups and the
 * watershed's own options are declared on one parser, which then fills them through callbacks. The
 * usage text is put together from the same groups.
 */
#include "VOQHostWatershedArguments.h"

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"

// The callbacks hold a reference to the local a, so the parsing has to happen before it is
// returned.
VOQHostWatershedArguments VOQHostWatershedArguments::Parse(const std::vector<std::string>& words) {
  VOQHostWatershedArguments a;
  VOQHostArgumentParser parser;
  a.common.Declare(parser);
  a.import.Declare(parser);
  a.surface.Declare(parser);
  parser.Option("--threshold", [&a](const std::string& v) {
    a.thresholdMm = VOQHostArgumentParser::Number("--threshold", v);
    // 0 is accepted and means that no basin is merged for its depth.
    if (a.thresholdMm < 0.0) throw VOQHostError("--threshold: the depth threshold must be 0 mm or more");
  });
  parser.Option("--drops", [&a](const std::string& v) {
    if (v.empty()) throw VOQHostError("--drops needs a file");
    a.dropsFile = v;
  });
  parser.Option("--catchments", [&a](const std::string& v) {
    if (v.empty()) throw VOQHostError("--catchments needs a file");
    a.catchmentsFile = v;
  });
  // The file is the one argument without an option name, and comes back as the parser's result.
  // Check follows because it looks at the common group once that is filled.
  a.common.file = parser.Parse(words);
  a.common.Check();
  return a;
}

std::string VOQHostWatershedArguments::Usage() {
  return std::string(
             "voq-host watershed FILE --crs ID [--threshold MM] [--tolerance MM] [--detail N] [--zones FILE]\n"
             "                   [--sampling PERCENT] [--drops FILE] [--catchments FILE] --out DIR\n"
             "                   [--module LIBRARY]\n"
             "  the water flow of FILE's terrain surface: basins, ridges, valleys, slopes, drop paths,\n"
             "  longest flow paths and catchments: watershed.gpkg, watershed.xml, watershed.png, report.txt\n") +
         VOQHostCommonArguments::UsageLines() +
         "  --threshold  depth threshold, mm (default 0): basins shallower than it are merged into the\n"
         "               basin they spill into\n"
         "  --drops      water drops: one \"x y\" per line in CRS units (a third number is ignored); each\n"
         "               drop runs down the terrain from below x y ('#' starts a comment)\n"
         "  --catchments points and polylines whose catchments are computed: lines \"point X Y\", or a\n"
         "               line \"line\" then one \"x y\" vertex per line (at least two), in CRS units\n" +
         VOQHostSurfaceOptions::UsageLines() + VOQHostImportOptions::UsageLines();
}
