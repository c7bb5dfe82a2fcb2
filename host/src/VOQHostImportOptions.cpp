/*
 * Registers the sampling percentage with a command's parser, checks its range as it is read, and
 * turns a percentage into the whole step between kept rows, columns or points.
 */
#include "VOQHostImportOptions.h"

#include <cmath>

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"

void VOQHostImportOptions::Declare(VOQHostArgumentParser& parser) {
  // The handler writes through `this`, so this object must stay in place until the parser has run.
  parser.Option("--sampling", [this](const std::string& v) {
    samplingPercent = VOQHostArgumentParser::Number("--sampling", v);
    // The negated test also refuses a NaN, for which every comparison is false.
    if (!(samplingPercent > 0.0) || samplingPercent > 100.0)
      throw VOQHostError("--sampling: the percentage must be more than 0 and at most 100");
  });
}

const char* VOQHostImportOptions::UsageLines() {
  return "  --sampling   percentage of the file's samples read (default 100): every k-th row and\n"
         "               column of a raster, k = round(sqrt(100 / PERCENT)); every k-th point of a text,\n"
         "               k = round(100 / PERCENT)\n";
}

std::uint64_t VOQHostImportOptions::SampleStep(double percent, bool grid) {
  const double ratio = 100.0 / percent;
  // 25 percent gives the ratio 4: step 2 along both axes of a raster, 4 along a text. 60 percent
  // of a raster gives 1.29, rounded to 1, so every sample is kept.
  const double k = std::round(grid ? std::sqrt(ratio) : ratio);
  return k < 1.0 ? 1 : static_cast<std::uint64_t>(k);
}
