/*
 * Turns the command's words into one settings object: the shared groups and the two contour
 * options register with a single parser, whose handlers write straight into the local result. All
 * declarations must come before the parse, and the common check after it, once the file word is
 * stored.
 */
#include "VOQHostContoursArguments.h"

#include <cmath>

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"
#include "VOQHostText.h"

VOQHostContoursArguments VOQHostContoursArguments::Parse(const std::vector<std::string>& words) {
  VOQHostContoursArguments a;
  VOQHostArgumentParser parser;
  a.common.Declare(parser);
  a.import.Declare(parser);
  a.surface.Declare(parser);
  parser.Option("--step", [&a](const std::string& v) {
    a.stepMetres = VOQHostArgumentParser::Number("--step", v);
    // Written as a negation so that a NaN is refused as well. Zero cannot be typed in, which keeps
    // it free to mean "choose the step".
    if (!(a.stepMetres > 0.0)) throw VOQHostError("--step: the contour step must be more than 0 m");
  });
  parser.Option("--minor", [&a](const std::string& v) {
    const double n = VOQHostArgumentParser::Number("--minor", v);
    // Tested while still a double, so the cast below is exact and in range: 4.5 differs from its
    // floor 4 and is refused, as are -1 and 1001.
    if (n != std::floor(n) || n < 0 || n > kMaxMinor)
      throw VOQHostError("--minor: " + VOQHostText::Quoted(v) + " is not an integer from 0 to 1000");
    a.minor = static_cast<int>(n);
  });
  a.common.file = parser.Parse(words);
  a.common.Check();
  return a;
}

std::string VOQHostContoursArguments::Usage() {
  return std::string(
             "voq-host contours FILE --crs ID [--step M] [--minor N] [--tolerance MM] [--detail N]\n"
             "                  [--zones FILE] [--sampling PERCENT] --out DIR [--module LIBRARY]\n"
             "  the contour map of FILE's terrain surface: major and minor contours, labels, summits,\n"
             "  depressions, passes and spot heights: contours.gpkg, contours.svg, contours.png, report.txt\n") +
         VOQHostCommonArguments::UsageLines() +
         "  --step       altitude between two major contours, m (default: the smallest of 1, 2 or 5\n"
         "               times a power of ten that gives at most 25 majors over the terrain)\n"
         "  --minor      minor contours between two majors, 0 to 1000 (default 4)\n" +
         VOQHostSurfaceOptions::UsageLines() + VOQHostImportOptions::UsageLines();
}
