#pragma once
// One basin of a watershed segmentation (VOQPolyWatershedSegmentationData_t). The first
// eight fields are those the watershed feature reads and writes; the others serve the
// operators (the merger reads them so that it needs no mesh).
#include <array>
#include <vector>

struct VOQPolyWatershedBasin_t {
  // The basin's sink: its lowest vertex (mesh number from 1), where its water gathers.
  int sinkVertex = 0;
  // The vertex of its lowest pass (VOQPolyWatershedPass_t::vertex); the highest vertex of
  // the basin when it has no pass.
  int outletVertex = 0;
  // Its triangles, mesh numbers from 1, ascending, each once.
  std::vector<int> triangles;
  // z of the outlet minus z of the sink, millimetres (>= 0).
  double depth = 0.0;
  // The further figure: the relief, the highest z of its triangles' vertices minus z of the
  // sink, millimetres.
  double relief = 0.0;
  // Plan (x-y) area of its triangles, square millimetres.
  double area = 0.0;
  // 3-D length of the edges that exactly one of its triangles has, millimetres: the mesh's
  // boundary edges it has and the edges it shares with other basins.
  double perimeter = 0.0;
  // Display colour (red, green, blue), written by the feature; the operators keep it as given.
  std::array<unsigned char, 3> color{0, 0, 0};

  // z of the sink, millimetres.
  double sinkZ = 0.0;
  // The highest vertex of its triangles (the lower number among equals), and its z.
  int highestVertex = 0;
  double highestZ = 0.0;

  friend bool operator==(const VOQPolyWatershedBasin_t&, const VOQPolyWatershedBasin_t&) = default;
};
