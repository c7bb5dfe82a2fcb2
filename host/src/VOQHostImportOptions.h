#pragma once
// The options of a command's import step: `[--sampling PERCENT]`, the percentage of the
// file's samples read, in (0, 100] (default 100: all). The import engine keeps every k-th row
// and column of a raster, k = round(sqrt(100 / PERCENT)), or every k-th point of a text,
// k = round(100 / PERCENT) (SampleStep).
//
// Errors (VOQHostError): a value that is not a number, or not above 0 and at most 100.
#include <cstdint>
#include <string>

class VOQHostArgumentParser;

struct VOQHostImportOptions {
  double samplingPercent = 100.0;

  void Declare(VOQHostArgumentParser& parser);
  static const char* UsageLines();
  // The step k of the sampling for a raster (`grid` true) or a text, at least 1.
  static std::uint64_t SampleStep(double percent, bool grid);
};
