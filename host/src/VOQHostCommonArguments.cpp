/*
 * Ties three options to the fields of this object and later checks that the required ones were
 * given. The readers capture `this`, so the object must stay in place while the parser is in use.
 * `file` is only read here and has to be set from outside before Check.
 */
#include "VOQHostCommonArguments.h"

#include "VOQHostArgumentParser.h"
#include "VOQHostError.h"

void VOQHostCommonArguments::Declare(VOQHostArgumentParser& parser) {
  parser.Option("--crs", [this](const std::string& v) {
    if (v.empty()) throw VOQHostError("--crs needs a CRS identifier, e.g. --crs EPSG:32632");
    crs = v;
  });
  parser.Option("--out", [this](const std::string& v) {
    if (v.empty()) throw VOQHostError("--out needs a folder");
    outDir = v;
  });
  // An empty value is accepted and Check does not ask for one, since the module has a default.
  parser.Option("--module", [this](const std::string& v) { modulePath = v; });
}

void VOQHostCommonArguments::Check() const {
  // Only the first missing argument is reported, in the order file, CRS, output folder.
  if (file.empty()) throw VOQHostError("no terrain file given");
  if (crs.empty()) throw VOQHostError("no CRS given (--crs ID, e.g. --crs EPSG:32632)");
  if (outDir.empty()) throw VOQHostError("no output folder given (--out DIR)");
}

const char* VOQHostCommonArguments::UsageLines() {
  return "  FILE         GeoTIFF (.tif, .tiff) in its own CRS (in the CRS ID when it has none), SRTM tile\n"
         "               (.hgt, WGS 84), or x y z text (any other name) in the CRS ID; converted into ID\n"
         "  --crs ID     the CRS of the model, e.g. EPSG:32632\n"
         "  --out DIR    the folder of the results, made when missing (an earlier set of results is\n"
         "               replaced as a whole, or kept when the run fails)\n"
         "  --module     the module library (default: $VOQ_MODULE, else the one built beside voq-host)\n";
}
