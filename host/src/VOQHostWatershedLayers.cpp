/*
 * Writes the plain results of a watershed analysis into one GeoPackage, a layer at a time. Write
 * opens the package, then declares each layer and adds its rows before the next is declared,
 * because Add names no layer; Close comes last. The values of a row are matched to the fields by
 * position, so a field list and its rows must change together. LineOf and PolygonsOf scale the
 * geometry from model millimetres to CRS units, while lengths and areas are scaled where the rows
 * are built.
 */
#include "VOQHostWatershedLayers.h"

#include <cstdio>

#include "VOQHostGeoPackage.h"
#include "VOQHostTriangleOutline.h"

namespace {

using Package = VOQHostGeoPackage;
using Results = VOQHostWatershedResults;
constexpr double kPerUnit = 1000.0;  // model millimetres per CRS unit
// Areas shrink by the square of the length factor: 2500000 square millimetres become 2.5 square
// metres.
constexpr double kPerSquareUnit = kPerUnit * kPerUnit;

Package::Line LineOf(const std::vector<Results::Point>& points) {
  Package::Line line;
  line.reserve(points.size());
  for (const auto& p : points) line.push_back({p[0] / kPerUnit, p[1] / kPerUnit, p[2] / kPerUnit});
  return line;
}

// The outline of the triangles can fall into several parts, each with its own holes, so one shape
// may give more than one polygon. The rings hold indices into the shape's vertices and keep only x
// and y.
Package::Polygons PolygonsOf(const Results::Triangles& shape) {
  const auto ring = [&](const std::vector<int>& indices) {
    Package::Ring points;
    for (int v : indices) {
      const auto& p = shape.vertices[static_cast<std::size_t>(v)];
      points.push_back({p[0] / kPerUnit, p[1] / kPerUnit});
    }
    return points;
  };
  Package::Polygons polygons;
  for (const VOQHostTriangleOutline::Polygon& part : VOQHostTriangleOutline::Outline(shape.vertices, shape.triangles)) {
    Package::Polygon polygon{ring(part.outer), {}};
    for (const auto& hole : part.holes) polygon.holes.push_back(ring(hole));
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}

}  // namespace

std::string VOQHostWatershedLayers::ColourText(const Results::Colour& colour) {
  // Exactly '#', six hexadecimal digits and the closing null: each channel is one byte, so it
  // never needs more than two digits. {255, 128, 0} gives "#ff8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
  return text;
}

void VOQHostWatershedLayers::Write(const std::string& path, const std::string& crs, const Results& results) {
  using Type = Package::FieldType;
  using Shape = Package::Shape;
  Package package(path, crs);

  package.AddLayer("basins", Shape::Polygons,
                   {{"id", Type::Integer}, {"name", Type::Text}, {"area_m2", Type::Real}, {"outlet_m", Type::Real},
                    {"depth_m", Type::Real}, {"colour", Type::Text}});
  for (const Results::Basin& basin : results.basins)
    package.Add(PolygonsOf(basin.shape), {basin.id, basin.name, basin.area / kPerSquareUnit, basin.outletZ / kPerUnit,
                                          basin.depth / kPerUnit, ColourText(basin.colour)});

  // The pairs hold pointers, so the line lists are not copied.
  for (const auto& [layer, lines] : {std::pair{"ridges", &results.ridges}, std::pair{"valleys", &results.valleys}}) {
    package.AddLayer(layer, Shape::Line, {{"name", Type::Text}});
    for (const Results::Line& line : *lines) package.Add(LineOf(line.points), {line.name});
  }

  package.AddLayer("drop_paths", Shape::Line, {{"start_x", Type::Real}, {"start_y", Type::Real}});
  for (const Results::Drop& drop : results.drops) package.Add(LineOf(drop.points), {drop.start[0], drop.start[1]});

  package.AddLayer("longest_paths", Shape::Line, {{"basin_id", Type::Integer}, {"length_m", Type::Real}});
  // A path of fewer than two points makes no line, so its basin gets no row here; basin_id links
  // the others to the basins layer.
  for (const Results::Basin& basin : results.basins)
    if (basin.longestPath.size() >= 2)
      package.Add(LineOf(basin.longestPath), {basin.id, basin.longestPathLength / kPerUnit});

  package.AddLayer("slope_vectors", Shape::Point, {{"azimuth", Type::Real}, {"slope", Type::Real}});
  for (const Results::Slope& slope : results.slopes)
    package.Add(Package::Point{slope.centre[0] / kPerUnit, slope.centre[1] / kPerUnit, slope.centre[2] / kPerUnit},
                {slope.azimuthDegrees, slope.slope});

  package.AddLayer("catchments", Shape::Polygons,
                   {{"input_kind", Type::Text}, {"input", Type::Integer}, {"area_m2", Type::Real}});
  // Positions count from 0 in the results and from 1 in the layer: input 0 is written as 1.
  for (const Results::Catchment& catchment : results.catchments)
    package.Add(PolygonsOf(catchment.shape), {std::string(catchment.isLine ? "line" : "point"),
                                              static_cast<std::int64_t>(catchment.input + 1),
                                              catchment.area / kPerSquareUnit});
  package.Close();
}
