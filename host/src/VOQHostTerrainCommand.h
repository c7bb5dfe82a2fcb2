#pragma once
// `voq-host terrain`: a terrain surface of one terrain file, with its deviation analysis.
//
// Run() checks the arguments against the world before any work (the file exists and can be
// read, the CRS is known), then, in a new document whose part is geolocated in the CRS with
// its origin at the CRS's origin (model millimetres = CRS metres x 1000):
//   1. a geolocated-import feature made by the module's terrain factory imports the file
//      (its CRS is the model's, except an SRTM tile's: WGS 84 degrees, EPSG:4326, placed by
//      the tile's name and converted into the model's CRS), reading the
//      --sampling percentage of its samples, and is updated;
//   2. a terrain-surface feature made by the factory takes the import as its terrain, with
//      the tolerance (mm) and surface detail of the arguments, one working zone per zone of
//      the --zones file (a feature whose result is a vertical prism over the zone's polygon,
//      VOQHostZonePrism, spanning the imported heights with a margin; the zone's tolerance;
//      samples outside every zone keep the surface tolerance), and its deviation analysis
//      (the imported points against the surface); updating the surface updates both;
//   3. into the output folder: terrain.ply (VOQHostPlyWriter, CRS in a comment),
//      terrain.png (VOQHostReliefImage, 1024 pixels wide) and report.txt (VOQHostReport:
//      file read, CRS, points, vertices, triangles, tolerance, detail, the zones file, the
//      number of zones and each zone's tolerance, deviation statistics in mm, time of each
//      step).
// Everything is computed before the first file is written; each file is written atomically
// and a failure removes the ones this run already wrote, so the folder never holds a
// partial result. Steps longer than a second show a progress line on standard error
// (VOQHostProgress); the features report no fraction of their update to the host, so the
// line appears when such a step ends ("<step>... 100%", then its duration).
//
// An x y z text file imports as the plan Delaunay mesh of its points (the import's terrain
// context); one with fewer than 3 points off one line gives no mesh, and an error that says so.
//
// Errors (VOQHostError): a missing or unreadable file, a zones file that cannot be read or
// parsed (VOQHostZoneFile, checked before the import), an unknown CRS, a refused build (with
// the feature's build message: zones that overlap or miss the terrain among them), a result
// without triangles, an output folder that cannot be made or written. The module must be
// loaded first (VOQHostModuleLoader).
#include "VOQHostReport.h"
#include "VOQHostTerrainArguments.h"

class VOQHostTerrainCommand {
 public:
  explicit VOQHostTerrainCommand(VOQHostTerrainArguments arguments) : args_(std::move(arguments)) {}
  // Runs the command; answers the report it wrote.
  VOQHostReport Run();

 private:
  VOQHostTerrainArguments args_;
};
