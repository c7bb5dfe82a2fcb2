/*
 * Turns the read-back contour map into GeoPackage layers: a single package is opened for the whole
 * call, filled one layer after another, then closed. Features go to the layer added last, so each
 * AddLayer comes before the Add calls that fill it. Curves and spots are each held in one mixed
 * list, which is scanned once per layer and filtered by kind or type.
 */
#include "VOQHostContourLayers.h"

#include "VOQHostGeoPackage.h"

namespace {

using Package = VOQHostGeoPackage;
using Map = VOQHostContourMap;
constexpr double kPerUnit = 1000.0;  // model millimetres per CRS unit

Package::Point PointOf(const Map::Point& p) { return {p[0] / kPerUnit, p[1] / kPerUnit, p[2] / kPerUnit}; }

}  // namespace

void VOQHostContourLayers::Write(const std::string& path, const std::string& crs, const Map::Results& results) {
  Package package(path, crs);
  const std::vector<Package::Field> altitude{{"altitude", Package::FieldType::Real}};
  for (const auto& [name, kind] : {std::pair{"major_contours", Map::Kind::Major}, std::pair{"minor_contours", Map::Kind::Minor}}) {
    package.AddLayer(name, Package::Shape::Line, altitude);
    for (const Map::Curve& curve : results.curves) {
      // The same test drops curves of the other kind and those too short for a line. With points
      // at 0 and 5000 mm a curve is kept and written from 0 to 5; with a single point it is
      // skipped.
      if (curve.kind != kind || curve.points.size() < 2) continue;
      Package::Line line;
      line.reserve(curve.points.size());
      for (const auto& p : curve.points) line.push_back(PointOf(p));
      package.Add(line, {curve.level / kPerUnit});
    }
  }
  package.AddLayer("labels", Package::Shape::Point,
                   {{"text", Package::FieldType::Text}, {"angle", Package::FieldType::Real}});
  for (const Map::Label& label : results.labels) package.Add(PointOf(label.position), {label.text, label.angle});
  for (const auto& [name, type] :
       {std::pair{"summits", Map::SpotType::Summit}, std::pair{"depressions", Map::SpotType::Depression},
        std::pair{"passes", Map::SpotType::Pass}, std::pair{"spot_heights", Map::SpotType::Grid}}) {
    package.AddLayer(name, Package::Shape::Point, altitude);
    for (const Map::Spot& spot : results.spots)
      if (spot.type == type) package.Add(PointOf(spot.position), {spot.position[2] / kPerUnit});
  }
  package.Close();
}
