/*
 * Parses the drape command's words, where order matters: each image option appends an entry, and a
 * CRS option completes the entry appended last. The handlers write into the local result while the
 * parser walks the words, and what needs the whole line, such as at least one image being present,
 * is checked afterwards.
 */
#include "VOQHostDrapeArguments.h"

#include <cmath>

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"
#include "VOQHostText.h"

VOQHostDrapeArguments VOQHostDrapeArguments::Parse(const std::vector<std::string>& words) {
  VOQHostDrapeArguments a;
  VOQHostArgumentParser parser;
  a.common.Declare(parser);
  a.import.Declare(parser);
  parser.Option("--image", [&a](const std::string& v) {
    if (v.empty()) throw VOQHostError("--image needs an image file");
    // The CRS starts empty, meaning the file's own. `--image a.png --image-crs EPSG:4326 --image
    // b.png` gives EPSG:4326 to a.png and leaves b.png empty.
    a.images.push_back({v, {}});
  });
  parser.Option("--image-crs", [&a](const std::string& v) {
    if (v.empty()) throw VOQHostError("--image-crs needs a CRS identifier, e.g. --image-crs EPSG:4326");
    if (a.images.empty()) throw VOQHostError("--image-crs " + VOQHostText::Quoted(v) + " must follow the --image it is for");
    // A filled CRS shows that the option was already given for this image. This works because an
    // empty value is refused above.
    if (!a.images.back().crs.empty())
      throw VOQHostError("--image-crs given twice for " + VOQHostText::Quoted(a.images.back().file));
    a.images.back().crs = v;
  });
  parser.Option("--quality", [&a](const std::string& v) {
    const char* range = " is not an integer from 10 to 100";
    double n = 0.0;
    try {
      // The parser's own error is replaced, so that "abc", 50.5 and 5 all get the same message
      // with the allowed range.
      n = VOQHostArgumentParser::Number("--quality", v);
    } catch (const VOQHostError&) {
      throw VOQHostError("--quality: " + VOQHostText::Quoted(v) + range);
    }
    // The whole-number and range tests come before the cast: 10 and 100 pass, 9 and 101 do not.
    if (n != std::floor(n) || n < kMinQuality || n > kMaxQuality)
      throw VOQHostError("--quality: " + VOQHostText::Quoted(v) + range);
    a.quality = static_cast<int>(n);
  });
  parser.Flag("--fallback", [&a] { a.fallback = true; });
  a.common.file = parser.Parse(words);
  a.common.Check();
  if (a.images.empty()) throw VOQHostError("no image given (--image FILE, at least one)");
  return a;
}

std::string VOQHostDrapeArguments::Usage() {
  return std::string(
             "voq-host drape TERRAIN --crs ID --image FILE [--image-crs ID] [--image FILE [--image-crs ID] ...]\n"
             "               [--quality N] [--fallback] [--sampling PERCENT] --out DIR [--module LIBRARY]\n"
             "  georeferenced images draped on TERRAIN (FILE below): draped.obj, draped.mtl, texture.png,\n"
             "  draped.png, report.txt\n") +
         VOQHostCommonArguments::UsageLines() +
         "  --image      an image file to drape: PNG, JPEG, TIFF or BMP (by extension), north up, with its\n"
         "               geotransform in the file or in a world file beside it; repeat it for more images\n"
         "  --image-crs  the CRS of the image just before it, in place of the file's own\n"
         "  --quality    the texture's resolution, per cent, 10 to 100 (default 100)\n"
         "  --fallback   merge the images with GDAL instead of the shader path\n" +
         VOQHostImportOptions::UsageLines();
}
