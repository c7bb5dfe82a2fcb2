#include "VOQHostTerrainArguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "VOQHostError.h"

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw VOQHostError(option + ": \"" + text + "\" is not a number");
  return value;
}

}  // namespace

const char* VOQHostTerrainArguments::Usage() {
  return "usage: voq-host terrain FILE --crs ID [--tolerance MM] [--detail N] [--zones FILE]\n"
         "                [--sampling PERCENT] --out DIR [--module LIBRARY]\n"
         "  FILE         GeoTIFF (.tif) or x y z text (any other name) in the CRS ID, or an SRTM tile\n"
         "               (.hgt, WGS 84, converted into the CRS ID)\n"
         "  --crs ID     the CRS of FILE and of the model, e.g. EPSG:32632\n"
         "  --tolerance  the largest vertical deviation of the surface, mm (default 100)\n"
         "  --detail     10 to 5000 (default 5000): caps the vertices; below 5000 the tolerance may be left\n"
         "  --sampling   percentage of the file's samples read (default 100): every k-th row and\n"
         "               column of a raster, k = round(sqrt(100 / PERCENT)); every k-th point of a text,\n"
         "               k = round(100 / PERCENT)\n"
         "  --zones      working zones with their own tolerances: blocks of a line \"zone TOLERANCE_MM\"\n"
         "               then one \"x y\" vertex per line in CRS units (the polygon closes by itself;\n"
         "               '#' starts a comment). Outside every zone the surface keeps --tolerance.\n"
         "  --out DIR    receives terrain.ply, terrain.png and report.txt (an earlier set is replaced\n"
         "               as a whole, or kept when the run fails)\n"
         "  --module     the module library (default: $VOQ_MODULE, else the one built beside voq-host)\n";
}

VOQHostTerrainArguments VOQHostTerrainArguments::Parse(const std::vector<std::string>& words) {
  VOQHostTerrainArguments a;
  bool haveCrs = false, haveOut = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= words.size()) throw VOQHostError(w + " needs a value");
      return words[++i];
    };
    if (w == "--crs") {
      a.crs = value();
      haveCrs = true;
    } else if (w == "--out") {
      a.outDir = value();
      haveOut = true;
    } else if (w == "--module") {
      a.modulePath = value();
    } else if (w == "--tolerance") {
      a.toleranceMm = ParseNumber(w, value());
      if (!(a.toleranceMm > 0.0)) throw VOQHostError("--tolerance: the tolerance must be more than 0 mm");
    } else if (w == "--sampling") {
      a.samplingPercent = ParseNumber(w, value());
      if (!(a.samplingPercent > 0.0) || a.samplingPercent > 100.0)
        throw VOQHostError("--sampling: the percentage must be more than 0 and at most 100");
    } else if (w == "--detail") {
      const std::string& text = value();
      const double d = ParseNumber(w, text);
      if (d != std::floor(d) || d < 10 || d > 5000)
        throw VOQHostError("--detail: \"" + text + "\" is not an integer from 10 to 5000");
      a.detail = static_cast<int>(d);
    } else if (w == "--zones") {
      a.zonesFile = value();
      if (a.zonesFile.empty()) throw VOQHostError("--zones needs a file");
    } else if (w.size() > 1 && w[0] == '-') {
      throw VOQHostError("unknown option " + w);
    } else if (a.file.empty()) {
      a.file = w;
    } else {
      throw VOQHostError("one terrain file only (got " + a.file + " and " + w + ")");
    }
  }
  if (a.file.empty()) throw VOQHostError("no terrain file given");
  if (!haveCrs || a.crs.empty()) throw VOQHostError("no CRS given (--crs ID, e.g. --crs EPSG:32632)");
  if (!haveOut || a.outDir.empty()) throw VOQHostError("no output folder given (--out DIR)");
  return a;
}

std::string VOQHostTerrainArguments::FormatOf(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".tif" || ext == ".tiff") return "GeoTIFF";
  if (ext == ".hgt") return "SRTM";
  return "XYZ";
}
