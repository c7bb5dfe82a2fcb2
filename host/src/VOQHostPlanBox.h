#pragma once
// An axis-parallel box in plan, in the units of one CRS: what voq-host drape compares to tell
// whether an image covers any of the terrain before it reads either.
//
// Converted() takes a box's outline (21 points per edge, corners included, so that the bulge
// of a box's edges under a change of projection is kept) into another CRS and answers the box
// of the points that convert; none converting is refused. OfTerrainFile() gives the extent of
// a terrain file in its own CRS without importing it: a raster's from its geotransform (the
// cells' outer edges), a text's from one pass over its "x y ..." lines.
// Errors (VOQHostError): no point of a box converts (PROJ's reason); a raster without
// geotransform or that GDAL cannot open; a text that cannot be read.
// Cost: 80 conversions; a raster's header; one pass over a text.
#include <limits>
#include <string>

class VOQCrsDefinition;
class VOQHostTerrainFile;

struct VOQHostPlanBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  bool IsEmpty() const { return !(minX <= maxX && minY <= maxY); }
  void Add(double x, double y);
  // True when the boxes share more than an edge or a corner.
  bool Overlaps(const VOQHostPlanBox& other) const;
  // "x A to B, y C to D" with `decimals` digits.
  std::string Text(int decimals) const;

  VOQHostPlanBox Converted(const VOQCrsDefinition& from, const VOQCrsDefinition& to) const;
  static VOQHostPlanBox OfTerrainFile(const VOQHostTerrainFile& file);
};
