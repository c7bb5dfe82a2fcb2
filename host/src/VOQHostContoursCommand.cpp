/*
 * Runs the contours command from import to published files: the terrain model is built, the
 * contour map is computed from its surface, and both are reported and handed to the writers. The
 * map's results feed every output, and the picture also needs the surface mesh, so model and map
 * both have to outlive the publishing. Lengths and altitudes stay in millimetres until they are
 * reported in metres.
 */
#include "VOQHostContoursCommand.h"

#include <cmath>

#include "VOQError.h"
#include "VOQHostContourLayers.h"
#include "VOQHostContourMap.h"
#include "VOQHostError.h"
#include "VOQHostReliefImage.h"
#include "VOQHostTerrainModel.h"
#include "VOQSceneWriter.h"

namespace {
// Constructed during static initialization, which makes the command known by name with its usage
// text and a factory; nothing here reads the object afterwards.
const VOQHostCommand::Registration kRegistration{
    "contours", &VOQHostContoursArguments::Usage, [] { return std::unique_ptr<VOQHostCommand>(new VOQHostContoursCommand); }};

using Map = VOQHostContourMap;

// Sums straight segments in space, height included: (0, 0, 0) to (3000, 4000, 0) gives 5000. Fewer
// than two points give 0.
double Length(const std::vector<Map::Point>& points) {
  double length = 0.0;
  for (std::size_t k = 1; k < points.size(); ++k)
    length += std::hypot(points[k][0] - points[k - 1][0], points[k][1] - points[k - 1][1], points[k][2] - points[k - 1][2]);
  return length;
}

void ReportMap(const VOQHostContourMap& map, VOQHostReport& report) {
  const Map::Results& r = map.Get();
  report.AddNumber("step", r.stepMm / 1000.0, 3, "m");
  report.AddCount("minor count", static_cast<std::uint64_t>(r.minor));
  report.AddNumber("lowest altitude", r.lowest / 1000.0, 3, "m");
  report.AddNumber("highest altitude", r.highest / 1000.0, 3, "m");
  report.AddCount("major levels", r.majorLevels);
  report.AddCount("minor levels", r.minorLevels);
  for (const auto& [name, kind] : {std::pair{"major", Map::Kind::Major}, std::pair{"minor", Map::Kind::Minor}}) {
    // Curves of fewer than two points are not counted, by the same rule as in the GeoPackage
    // layers, so the count equals the number of lines written there.
    std::uint64_t count = 0;
    double length = 0.0;
    for (const Map::Curve& curve : r.curves)
      if (curve.kind == kind && curve.points.size() >= 2) {
        ++count;
        length += Length(curve.points);
      }
    report.AddCount(std::string(name) + " contours", count);
    report.AddNumber(std::string(name) + " contours length", length / 1000.0, 3, "m");
  }
  report.AddCount("labels", r.labels.size());
  for (const auto& [name, type] :
       {std::pair{"summits", Map::SpotType::Summit}, std::pair{"depressions", Map::SpotType::Depression},
        std::pair{"passes", Map::SpotType::Pass}, std::pair{"spot heights", Map::SpotType::Grid}}) {
    std::uint64_t count = 0;
    for (const Map::Spot& spot : r.spots) count += spot.type == type ? 1 : 0;
    report.AddCount(name, count);
  }
  report.AddSeconds("time contours", map.Seconds());
}

// The relief of `voq-host terrain` under the drawing's lines and markers.
void WritePicture(const std::string& path, const VOQHostMesh& mesh, const VOQDftDrawing& drawing) {
  const VOQHostReliefImage::Rgba relief = VOQHostReliefImage::Render(mesh, VOQHostReliefImage::Options{});
  // The frame takes its origin, pixel size and dimensions from the relief, so that model
  // coordinates in the drawing fall on the pixels showing the same place. Another frame would
  // shift or scale the curves against the background.
  VOQSceneImage background{relief.width, relief.height, relief.pixels};
  VOQSceneFrame frame;
  frame.originX = relief.originX;
  frame.originY = relief.originY;
  frame.pixelSize = relief.pixelSize;
  frame.width = relief.width;
  frame.height = relief.height;
  if (FAILED(VOQSceneWriter::WritePng(path, drawing.GetItems(), frame, &background)))
    throw VOQHostError("cannot write " + path + ": " + VOQError::VOQGetLastError());
}

}  // namespace

VOQHostReport VOQHostContoursCommand::Run() {
  VOQHostTerrainModel model(args_.common, args_.import, &args_.surface);
  model.Import();
  model.BuildSurface();
  // The option is in metres and the map in millimetres: 20 becomes 20000. An absent step stays 0
  // and leaves the choice to the map.
  VOQHostContourMap map(model, args_.stepMetres * 1000.0, args_.minor);
  map.Run();

  VOQHostReport report;
  model.ReportImport(report);
  model.ReportSurface(report);
  ReportMap(map, report);
  const Map::Results& results = map.Get();
  const std::string& crs = args_.common.crs;
  // Each entry pairs a file name with a writer that is given the path to write to. The writers
  // capture local variables by reference, so they must run before this function returns.
  Publish({{"contours.gpkg", [&](const std::string& path) { VOQHostContourLayers::Write(path, crs, results); }},
           {"contours.svg",
            [&](const std::string& path) {
              if (FAILED(results.drawing.WriteSvg(path)))
                throw VOQHostError("cannot write " + path + ": " + VOQError::VOQGetLastError());
            }},
           {"contours.png", [&](const std::string& path) { WritePicture(path, model.SurfaceMesh(), results.drawing); }}},
          report);
  return report;
}
