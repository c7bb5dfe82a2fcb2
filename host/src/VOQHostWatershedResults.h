#pragma once
// What a watershed analysis of voq-host gives, as plain data for its writers (the
// GeoPackage layers, the picture, the report): every coordinate in model millimetres (the
// model's origin is the CRS's: CRS units = millimetres / 1000), lengths in millimetres,
// areas in square millimetres (plan areas).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VOQHostWatershedResults {
  using Point = std::array<double, 3>;
  using Colour = std::array<std::uint8_t, 3>;

  // A set of triangles of the terrain: vertices and 0-based corner indices.
  struct Triangles {
    std::vector<Point> vertices;
    std::vector<std::array<int, 3>> triangles;
  };

  // A merged basin, as the feature shows it.
  struct Basin {
    std::int64_t id = 0;   // the basin's number in the merged segmentation (its cell's name holds it)
    std::string name;      // the name of its cell ("Basin.7")
    Colour colour{};       // the colour of its cell
    double area = 0.0;     // plan area of its triangles
    double depth = 0.0;    // z of its outlet (lowest pass) above z of its sink
    double outletZ = 0.0;  // z of its outlet
    Triangles shape;
    // Its longest flow path (empty when none was found) and the path's length (3-D).
    std::vector<Point> longestPath;
    double longestPathLength = 0.0;
  };

  // A ridge or valley line.
  struct Line {
    std::string name;
    Colour colour{};
    std::vector<Point> points;
  };

  // The path of a water drop, from its start on the terrain to where it ends.
  struct Drop {
    std::array<double, 2> start{};  // the drop point given, plan
    std::size_t input = 0;          // its position in the drop file, from 0
    std::vector<Point> points;
  };

  // A slope arrow: the centre of the arrow (the triangle's centroid) and its direction of
  // steepest descent.
  struct Slope {
    Point centre{};
    double azimuthDegrees = 0.0;  // clockwise from north (grid north of the CRS), 0 to 360
    double slope = 0.0;           // rise over run
  };

  // The contributing area of one input of the catchment file.
  struct Catchment {
    std::size_t input = 0;  // position in the catchment file, from 0
    bool isLine = false;    // a polyline input, else a point
    std::string name;
    Colour colour{};
    double area = 0.0;
    Triangles shape;
  };

  std::vector<Basin> basins;
  std::size_t unmergedBasins = 0;
  std::vector<Line> ridges, valleys;
  std::vector<Drop> drops;
  std::size_t missedDrops = 0;  // drop points that gave no path (off the terrain)
  std::vector<Slope> slopes;
  std::vector<Catchment> catchments;
  std::size_t inputsWithoutCatchment = 0;
};
