/*
 * Hands the parser one handler per option; each turns its text into a checked member, and an
 * option not given leaves the member's default. The handlers hold `this`, so the object must stay
 * at its address until parsing has ended.
 */
#include "VOQHostSurfaceOptions.h"

#include <cmath>

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"
#include "VOQHostText.h"

void VOQHostSurfaceOptions::Declare(VOQHostArgumentParser& parser) {
  parser.Option("--tolerance", [this](const std::string& v) {
    toleranceMm = VOQHostArgumentParser::Number("--tolerance", v);
    // Written as a negated comparison so that a NaN, for which > is false, is refused as well.
    if (!(toleranceMm > 0.0)) throw VOQHostError("--tolerance: the tolerance must be more than 0 mm");
  });
  parser.Option("--detail", [this](const std::string& v) {
    const double d = VOQHostArgumentParser::Number("--detail", v);
    // Checked while still a double: 12.5 differs from its floor, and 1e12 fails the range before
    // the cast to int could overflow.
    if (d != std::floor(d) || d < 10 || d > 5000)
      throw VOQHostError("--detail: " + VOQHostText::Quoted(v) + " is not an integer from 10 to 5000");
    detail = static_cast<int>(d);
  });
  parser.Option("--zones", [this](const std::string& v) {
    if (v.empty()) throw VOQHostError("--zones needs a file");
    zonesFile = v;
  });
}

const char* VOQHostSurfaceOptions::UsageLines() {
  return "  --tolerance  the largest vertical deviation of the surface from a sample, mm (default 100)\n"
         "  --detail     10 to 5000 (default 5000): at most DETAIL / 5000 of the samples become vertices;\n"
         "               below 5000 the surface may leave the tolerance\n"
         "  --zones      working zones with their own tolerances: blocks of a line \"zone TOLERANCE_MM\"\n"
         "               then one \"x y\" vertex per line in CRS units (the polygon closes by itself;\n"
         "               '#' starts a comment). Outside every zone the surface keeps --tolerance.\n";
}
