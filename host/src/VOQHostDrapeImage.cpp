/*
 * Opens one image with GDAL, proves that it is north up and has a usable CRS, and works out its
 * plan box in the model's CRS. Inspect goes from cheap checks to costly ones: the path, the
 * extension, the raster, the geotransform, the CRS, then the conversion of the corners. The first
 * check that fails throws, so an object that is returned has passed them all. `overlaps` is still
 * false then and is the caller's to set; ModelCorners works from the stored corners alone.
 */
#include "VOQHostDrapeImage.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "VOQCrsDefinition.h"
#include "VOQCrsIdentification.h"
#include "VOQGdalErrorCapture.h"
#include "VOQHostError.h"
#include "VOQHostReport.h"
#include "VOQHostText.h"
#include "VOQStreamDescriptorServices.h"

namespace fs = std::filesystem;

VOQHostDrapeImage VOQHostDrapeImage::Inspect(const VOQHostDrapeArguments::Image& image, const VOQCrsDefinition& model) {
  VOQHostDrapeImage d;
  d.path = image.file;
  const std::string shown = "--image " + VOQHostText::Escaped(image.file);
  std::error_code ec;
  // With an error code passed, a path that cannot be examined answers false instead of throwing,
  // and so ends in the same message.
  if (!fs::is_regular_file(image.file, ec)) throw VOQHostError(shown + ": no such file");
  d.absolute = fs::absolute(image.file, ec).lexically_normal().string();
  // The image mapping copies each image under the extension of its type.
  VOQUnicodeString type;
  // The extension includes its dot, so fewer than two characters means none or a lone dot; ".tif"
  // is looked up as "tif".
  const std::string extension = fs::path(image.file).extension().string();
  if (extension.size() < 2 || FAILED(VOQStreamDescriptorServices::GetMimeType(extension.substr(1), type)))
    throw VOQHostError(shown + ": the image mapping takes PNG (.png), JPEG (.jpg, .jpeg), TIFF (.tif, .tiff) and BMP "
                       "(.bmp) files, told by their extension");

  // Declared before the open so that GDAL's own reason is at hand for the message below.
  VOQGdalErrorCapture errors;
  std::unique_ptr<GDALDataset> dataset(GDALDataset::FromHandle(
      GDALOpenEx(d.absolute.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (!dataset) throw VOQHostError(shown + ": cannot be read as an image: " + errors.TextOr("GDAL knows no such format"));
  d.columns = dataset->GetRasterXSize();
  d.rows = dataset->GetRasterYSize();
  d.bands = dataset->GetRasterCount();
  if (d.columns < 1 || d.rows < 1 || d.bands < 1) throw VOQHostError(shown + ": holds no pixel");

  // GDAL's order: g[0] and g[3] are the upper-left outer corner, g[1] and g[5] the pixel's width
  // and height, g[2] and g[4] the rotation terms.
  double g[6] = {};
  if (dataset->GetGeoTransform(g) != CE_None)
    throw VOQHostError(shown + ": is not georeferenced (no geotransform in the file, nor a world file beside it)");
  if (g[2] != 0.0 || g[4] != 0.0)
    throw VOQHostError(shown + ": its geotransform is rotated (row and column terms " + VOQHostReport::FormatNumber(g[2], 6) +
                       ", " + VOQHostReport::FormatNumber(g[4], 6) +
                       "): only north-up images can be draped; warp it first, e.g. gdalwarp FILE OUT.tif");
  // The tests are negated so that a NaN pixel size is refused as well.
  if (!(g[1] > 0.0) || !(g[5] < 0.0))
    throw VOQHostError(shown + ": is not north up (pixel size " + VOQHostReport::FormatNumber(g[1], 6) + " by " +
                       VOQHostReport::FormatNumber(g[5], 6) +
                       "): only north-up images can be draped; warp it first, e.g. gdalwarp FILE OUT.tif");
  // 1000 columns of 0.5 from x = 500000 end at 500500; 800 rows of -0.5 from y = 5000400 end at
  // 5000000.
  d.corners = {g[0], g[3], g[0] + d.columns * g[1], g[3] + d.rows * g[5]};

  std::string error;
  std::optional<VOQCrsDefinition> crs;
  if (!image.crs.empty()) {
    crs = VOQCrsDefinition::Create(image.crs, error);
    if (!crs) throw VOQHostError("--image-crs: unknown CRS " + VOQHostText::Quoted(image.crs) + ": " + error);
    d.crs = image.crs;
    d.crsGiven = true;
  } else {
    // The dataset owns this object, so it is used only while `dataset` is open.
    const OGRSpatialReference* own = dataset->GetSpatialRef();
    if (!own || own->IsEmpty())
      throw VOQHostError(shown + ": has no CRS; give it with --image-crs ID after its --image");
    d.crs = VOQCrsIdentification::IdentifierOf(*own);
    if (d.crs.empty()) {
      // OGR allocates the text and CPLFree releases it; a null pointer is accepted there.
      char* proj4 = nullptr;
      if (own->exportToProj4(&proj4) == OGRERR_NONE && proj4) d.crs = proj4;
      CPLFree(proj4);
    }
    if (!d.crs.empty()) crs = VOQCrsDefinition::Create(d.crs, error);
    if (!crs)
      throw VOQHostError(shown + ": its CRS (" + VOQHostText::Escaped(own->GetName() ? own->GetName() : "no name") +
                         ") has neither an identifier nor a PROJ.4 form; give one with --image-crs ID");
  }
  if (crs->GetType() != VOQCrsDefinition::kGeographic2D && crs->GetType() != VOQCrsDefinition::kGeographic3D &&
      crs->GetType() != VOQCrsDefinition::kProjected2D && crs->GetType() != VOQCrsDefinition::kProjected3D)
    throw VOQHostError(shown + ": its CRS " + VOQHostText::Quoted(d.crs) + " is neither geographic nor projected");
  d.geographic = crs->IsGeographic();

  // Two opposite corners span the whole box because rotated images were refused above.
  VOQHostPlanBox own;
  own.Add(d.corners[0], d.corners[1]);
  own.Add(d.corners[2], d.corners[3]);
  try {
    d.box = own.Converted(*crs, model);
  } catch (const VOQHostError& e) {
    throw VOQHostError(shown + ": its corners cannot be converted from " + VOQHostText::Escaped(d.crs) + ": " + e.what());
  }
  return d;
}

std::array<double, 4> VOQHostDrapeImage::ModelCorners() const {
  // Degrees pass unscaled; a projected x of 500120 becomes 500120000.
  if (geographic) return corners;
  return {corners[0] * 1000.0, corners[1] * 1000.0, corners[2] * 1000.0, corners[3] * 1000.0};
}
