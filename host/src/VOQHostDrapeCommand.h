#pragma once
// `voq-host drape`: georeferenced images draped on a terrain file, as files that GIS and 3D
// tools open.
//
// Run():
//   1. every argument is checked against the world before any work: TERRAIN and --crs as
//      `voq-host terrain` checks them (VOQHostTerrainModel), then each image
//      (VOQHostDrapeImage: the file, GDAL, its geotransform, its CRS) and at least one of
//      them overlapping the terrain's extent (VOQHostPlanBox::OfTerrainFile, converted into
//      --crs);
//   2. the import phase of the shared step (no surface); the import is the terrain; the
//      images are checked again against the imported mesh's box, which lies half a cell
//      inside a raster's outer edges; those that miss it are left out (a notice on standard
//      error says so), and none left refuses the run;
//   3. the image mapping and its display (VOQHostImageDrape);
//   4. the results, as one set that replaces the folder's earlier one (Publish):
//      draped.obj and draped.mtl (VOQHostObjWriter), texture.png (the material's texture,
//      upright), draped.png (the stand-in renderer's top view, 2048 pixels on the longer
//      side, transparent outside the terrain) and report.txt: the import's entries, the
//      mesh's vertices and triangles and the OBJ's origin, each image's file, CRS, size,
//      bands, corners in its CRS and in --crs and whether it overlaps, the quality, the path
//      that ran, the completion's outcome and meaning, the texture's size and each step's
//      time.
// Errors (VOQHostError): those of its arguments (VOQHostDrapeArguments), of the model, of
// the images, "no image overlaps the terrain", those of the drape and of the writers.
#include <string>
#include <vector>

#include "VOQHostCommand.h"
#include "VOQHostDrapeArguments.h"

class VOQHostDrapeCommand : public VOQHostCommand {
 public:
  void Parse(const std::vector<std::string>& words) override { args_ = VOQHostDrapeArguments::Parse(words); }
  const VOQHostCommonArguments& Common() const override { return args_.common; }
  VOQHostReport Run() override;

 private:
  VOQHostDrapeArguments args_;
};
