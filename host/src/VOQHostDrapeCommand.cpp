/*
 * Runs the drape command: it settles the CRSs, inspects the images, drops those that miss the
 * terrain, imports the terrain, drapes the images and publishes the mesh, texture and top view.
 * Overlap is tested twice, first on the file's extent so that a hopeless run stops before the
 * import, then on the imported mesh. Each image carries its own overlap flag through both tests,
 * and the image list keeps its order and size so that the results can be matched to it by index.
 */
#include "VOQHostDrapeCommand.h"

#include <iostream>
#include <optional>

#include "VOQCldBody.h"
#include "VOQCldGenServices.h"
#include "VOQCrsDefinition.h"
#include "VOQHostDrapeImage.h"
#include "VOQHostDrapeObserver.h"
#include "VOQHostError.h"
#include "VOQHostImageDrape.h"
#include "VOQHostObjWriter.h"
#include "VOQHostPlanBox.h"
#include "VOQHostPngFile.h"
#include "VOQHostTerrainModel.h"
#include "VOQHostText.h"

namespace {
const VOQHostCommand::Registration kRegistration{
    "drape", &VOQHostDrapeArguments::Usage, [] { return std::unique_ptr<VOQHostCommand>(new VOQHostDrapeCommand); }};

// Expects four values: x and y of the upper-left corner, then x and y of the lower-right one.
std::string Corners(const double* c, int decimals) {
  const auto f = [&](double v) { return VOQHostReport::FormatNumber(v, decimals); };
  return "upper-left " + f(c[0]) + " " + f(c[1]) + ", lower-right " + f(c[2]) + " " + f(c[3]);
}

void ReportImages(const std::vector<VOQHostDrapeImage>& images, const VOQHostImageDrape::Results& results,
                  VOQHostReport& report) {
  report.AddCount("images", images.size());
  for (std::size_t k = 0; k < images.size(); ++k) {
    const VOQHostDrapeImage& image = images[k];
    const std::string key = "image " + std::to_string(k + 1);
    report.Add(key + " file", image.absolute);
    report.Add(key + " crs", image.crs + (image.crsGiven ? " (--image-crs)" : " (the file's)"));
    report.Add(key + " size", std::to_string(image.columns) + " x " + std::to_string(image.rows) + " pixels");
    report.AddCount(key + " bands", static_cast<std::uint64_t>(image.bands));
    // Geographic corners are in degrees, and a degree of latitude is about 111 km, so three
    // decimals would be good to only about 100 m; nine reach about 0.1 mm.
    report.Add(key + " corners", Corners(image.corners.data(), image.geographic ? 9 : 3));
    // Entry k belongs to image k, so this list must be as long as the image list. An entry without
    // exactly four values has no mapped corners, and the image's box is reported instead.
    const std::vector<double>& mapped = results.mappedCorners[k];
    report.Add(key + " corners in --crs", mapped.size() == 4 ? Corners(mapped.data(), 3)
                                                             : "box " + image.box.Text(3) + " (not draped)");
    report.Add(key + " overlaps the terrain", image.overlaps ? "yes" : "no: left out");
  }
}

}  // namespace

VOQHostReport VOQHostDrapeCommand::Run() {
  // No surface options are passed, as this command only imports the terrain and never calls
  // BuildSurface().
  VOQHostTerrainModel model(args_.common, args_.import, nullptr);
  std::string error;
  // Created before the images are looked at, because every inspection needs it as the target CRS.
  const std::optional<VOQCrsDefinition> crs = VOQCrsDefinition::Create(args_.common.crs, error);
  if (!crs) throw VOQHostError("--crs: unknown CRS " + VOQHostText::Quoted(args_.common.crs) + ": " + error);

  std::vector<VOQHostDrapeImage> images;
  for (const VOQHostDrapeArguments::Image& image : args_.images) images.push_back(VOQHostDrapeImage::Inspect(image, *crs));
  // The terrain's extent in --crs, from its file: a file without CRS of its own is in --crs.
  const std::string terrainCrsText = model.File().crs.empty() ? args_.common.crs : model.File().crs;
  const std::optional<VOQCrsDefinition> terrainCrs = VOQCrsDefinition::Create(terrainCrsText, error);
  if (!terrainCrs) throw VOQHostError(VOQHostText::Escaped(args_.common.file) + ": its CRS is unknown: " + error);
  VOQHostPlanBox terrainBox;
  // The conversion's error does not say which input it concerns, so it is thrown again with the
  // terrain file's name.
  try {
    terrainBox = VOQHostPlanBox::OfTerrainFile(model.File()).Converted(*terrainCrs, *crs);
  } catch (const VOQHostError& e) {
    throw VOQHostError(VOQHostText::Escaped(args_.common.file) + ": its extent cannot be brought into --crs: " + e.what());
  }
  // Before the import, against the file's extent; after it, against the imported mesh's,
  // which the GDAL merge requires every image to meet (a raster's mesh lies half a cell
  // inside its outer edges).
  const auto overlapping = [&](const VOQHostPlanBox& terrain) {
    // The flag is combined with its earlier value, so a second pass can only drop images, never
    // bring one back. The assignment stands left of the ||, so every image is tested even once one
    // has matched. With no match left the error lists the terrain's box and each image's box, so
    // that a wrong CRS shows in the numbers.
    bool any = false;
    for (VOQHostDrapeImage& image : images) any = (image.overlaps = image.overlaps && image.box.Overlaps(terrain)) || any;
    if (!any) {
      std::string boxes;
      for (const VOQHostDrapeImage& image : images)
        boxes += "; " + VOQHostText::Escaped(image.path) + " spans " + image.box.Text(3);
      throw VOQHostError("no image overlaps the terrain: in " + VOQHostText::Escaped(args_.common.crs) +
                         " the terrain spans " + terrain.Text(3) + boxes);
    }
  };
  // Every flag starts as true because the passes only clear flags; starting from false would
  // reject every image.
  for (VOQHostDrapeImage& image : images) image.overlaps = true;
  overlapping(terrainBox);

  model.Import();
  double x0, x1, y0, y1, z0, z1;
  VOQCldGenServices::GetCldBody(model.ImportFeature())->GetBoundingBox().GetLimits(x0, x1, y0, y1, z0, z1);
  // Model millimetres become CRS units: 500000000 becomes 500000. The height limits play no part
  // in the overlap.
  overlapping(VOQHostPlanBox{x0 / 1000.0, y0 / 1000.0, x1 / 1000.0, y1 / 1000.0});
  // Told after both passes, so an image dropped by either one is named once.
  for (const VOQHostDrapeImage& image : images)
    if (!image.overlaps)
      std::cerr << "voq-host: notice: --image " << VOQHostText::Escaped(image.path)
                << " does not overlap the terrain: it is left out\n";
  // The full list is passed, dropped images included, which keeps the indexes of the results in
  // step with the report.
  VOQHostImageDrape drape(model, images, args_.quality, args_.fallback);
  drape.Run();
  const VOQHostImageDrape::Results& results = drape.Get();
  // Computed once and used both in the report and in the OBJ file, so the offset a reader adds
  // back is the one that was subtracted.
  const std::array<double, 2> origin = VOQHostObjWriter::Origin(results.mesh);

  VOQHostReport report;
  model.ReportImport(report);
  report.AddCount("vertices", results.mesh.vertices.size());
  report.AddCount("triangles", results.mesh.triangles.size());
  report.Add("obj origin", VOQHostReport::FormatNumber(origin[0], 0) + " " + VOQHostReport::FormatNumber(origin[1], 0) +
                               " m (subtracted from x and y in draped.obj)");
  ReportImages(images, results, report);
  report.AddNumber("quality", args_.quality, 0, "%");
  report.Add("path", results.path);
  // Several outcomes may have been collected; the last one is reported as the final state, and an
  // empty list is handled first because back() needs an element.
  if (results.outcomes.empty()) {
    report.Add("completion", "none reported");
  } else {
    const int last = results.outcomes.back();
    report.Add("completion", std::to_string(last) + ": " + VOQHostDrapeObserver::Meaning(last));
  }
  report.Add("texture size", std::to_string(results.texture.width) + " x " + std::to_string(results.texture.height) +
                                 " pixels");
  report.Add("top view size", std::to_string(results.topView.width) + " x " + std::to_string(results.topView.height) +
                                  " pixels");
  report.AddStep("image mapping", drape.MappingSeconds(), drape.MappingMemory().peakBytes,
                 drape.MappingMemory().residentBytes);
  report.AddStep("display", drape.DisplaySeconds(), drape.DisplayMemory().peakBytes, drape.DisplayMemory().residentBytes);

  // The same run identifier goes as a comment into all four files, which ties them to one run.
  const VOQHostObjWriter::Comments run = {{"run", RunId()}};
  const std::string& crsId = args_.common.crs;
  // The material and texture names passed to the OBJ and MTL writers must match the file names in
  // this list, since the files refer to each other by name: draped.obj to draped.mtl, and that one
  // to texture.png.
  Publish({{"draped.obj",
            [&](const std::string& path) {
              VOQHostObjWriter::Write(path, results.mesh, results.uv, origin, crsId, "draped.mtl", run);
            }},
           {"draped.mtl", [&](const std::string& path) { VOQHostObjWriter::WriteMtl(path, "texture.png", run); }},
           {"texture.png",
            [&](const std::string& path) {
              // The texture is written through Upright() with its own bytes per pixel, while the
              // top view's pixels go out as they are, at four bytes each.
              const VOQHostMaterialTexture& t = results.texture;
              VOQHostPngFile::Write(path, "texture", t.width, t.height, t.bytesPerPixel, t.Upright(), run);
            }},
           {"draped.png",
            [&](const std::string& path) {
              const VOQHostTopView& v = results.topView;
              VOQHostPngFile::Write(path, "top view", v.width, v.height, 4, v.pixels, run);
            }}},
          report);
  return report;
}
