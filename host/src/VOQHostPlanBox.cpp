/*
 * Finds the plan extent of terrain files and carries such extents from one coordinate system to
 * another, so that two can be compared. A box starts inverted and grows point by point through
 * Add(), from a file's corners or lines or from a converted outline. Overlaps() compares bare
 * numbers, so both boxes must be in the same system first.
 */
#include "VOQHostPlanBox.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "VOQCrsDefinition.h"
#include "VOQCrsTransformation.h"
#include "VOQGdalErrorCapture.h"
#include "VOQHostError.h"
#include "VOQHostReport.h"
#include "VOQHostTerrainFile.h"
#include "VOQHostText.h"

void VOQHostPlanBox::Add(double x, double y) {
  // One bad coordinate drops the whole point: an infinite one would stretch the box without bound.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  minX = std::min(minX, x);
  minY = std::min(minY, y);
  maxX = std::max(maxX, x);
  maxY = std::max(maxY, y);
}

bool VOQHostPlanBox::Overlaps(const VOQHostPlanBox& other) const {
  // Strict comparisons keep touching boxes apart: x 0 to 10 and x 10 to 20 fail at 10 < 10.
  return !IsEmpty() && !other.IsEmpty() && minX < other.maxX && other.minX < maxX && minY < other.maxY &&
         other.minY < maxY;
}

std::string VOQHostPlanBox::Text(int decimals) const {
  return "x " + VOQHostReport::FormatNumber(minX, decimals) + " to " + VOQHostReport::FormatNumber(maxX, decimals) +
         ", y " + VOQHostReport::FormatNumber(minY, decimals) + " to " + VOQHostReport::FormatNumber(maxY, decimals);
}

VOQHostPlanBox VOQHostPlanBox::Converted(const VOQCrsDefinition& from, const VOQCrsDefinition& to) const {
  if (from.IsSame(to)) return *this;
  std::string error;
  std::optional<VOQCrsTransformation> conversion = VOQCrsTransformation::Create(from, to, error);
  if (!conversion) throw VOQHostError(error);
  constexpr int kSteps = 20;
  std::vector<double> x, y;
  // Each edge starts at its own corner and stops one step short of the next, at t = 19/20, so the
  // 4 x 20 points hold each corner once.
  for (int k = 0; k < kSteps; ++k) {
    const double t = static_cast<double>(k) / kSteps;
    const double px = minX + t * (maxX - minX), py = minY + t * (maxY - minY);
    for (const auto& [a, b] : {std::pair{px, minY}, std::pair{maxX, py}, std::pair{maxX - (px - minX), maxY},
                               std::pair{minX, maxY - (py - minY)}}) {
      x.push_back(a);
      y.push_back(b);
    }
  }
  conversion->Transform(x.size(), x.data(), y.data(), nullptr, VOQCrsTransformation::Angles::kDegreesLongitudeFirst,
                        VOQCrsTransformation::Points::kMarkUnconverted);
  VOQHostPlanBox box;
  for (std::size_t k = 0; k < x.size(); ++k) box.Add(x[k], y[k]);
  if (box.IsEmpty())
    throw VOQHostError("no point of " + Text(6) + " converts" +
                       (conversion->GetErrorText().empty() ? std::string() : ": " + conversion->GetErrorText()));
  return box;
}

VOQHostPlanBox VOQHostPlanBox::OfTerrainFile(const VOQHostTerrainFile& file) {
  const std::string shown = VOQHostText::Escaped(file.path);
  VOQHostPlanBox box;
  if (file.IsGrid()) {
    VOQGdalErrorCapture errors;
    std::unique_ptr<GDALDataset> d(GDALDataset::FromHandle(
        GDALOpenEx(file.absolute.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
    if (!d) throw VOQHostError(shown + ": cannot be opened as a raster: " + errors.TextOr("GDAL gives no reason"));
    double g[6] = {};
    if (d->GetGeoTransform(g) != CE_None) throw VOQHostError(shown + ": has no geotransform");
    const double columns = d->GetRasterXSize(), rows = d->GetRasterYSize();
    // All four corners are needed, since g[2] and g[4] may turn the raster. With g = 500000, 10,
    // 0, 5200000, 0, -10 and 100 columns by 50 rows the box is x 500000 to 501000, y 5199500 to
    // 5200000.
    for (const auto& [c, r] : {std::pair{0.0, 0.0}, std::pair{columns, 0.0}, std::pair{0.0, rows}, std::pair{columns, rows}})
      box.Add(g[0] + c * g[1] + r * g[2], g[3] + c * g[4] + r * g[5]);
    return box;
  }
  std::ifstream in(file.absolute);
  if (!in) throw VOQHostError(shown + ": cannot be read");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    // Under a global locale with a decimal comma, 12.5 would otherwise be cut short at 12.
    words.imbue(std::locale::classic());
    double x = 0.0, y = 0.0;
    // A line that does not begin with two numbers adds nothing.
    if (words >> x >> y) box.Add(x, y);
  }
  return box;
}
