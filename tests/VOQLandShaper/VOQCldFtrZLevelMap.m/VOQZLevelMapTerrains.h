#pragma once
// Analytic terrains of the contour tests as grid TINs: the nodes (i s, j s) for i, j = 0 to n
// (millimetres), z given by a function, each cell split by its diagonal from (i, j) to
// (i + 1, j + 1) into two counter-clockwise triangles. A cloud body of one triangle-mesh cell,
// made in `factory`.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "VOQCldBody.h"
#include "VOQCldPolygon.h"
#include "VOQGeoFactoryProtected.h"

inline VOQCldBody* VOQGridTin(VOQGeoFactoryProtected* factory, int n, double s,
                              const std::function<double(double, double)>& z) {
  std::vector<double> xyz;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) xyz.insert(xyz.end(), {i * s, j * s, z(i * s, j * s)});
  std::vector<int> triangles;
  const auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      triangles.insert(triangles.end(), {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j), node(i + 1, j + 1),
                                         node(i, j + 1)});
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldPolygon* mesh = factory->CreateCldPolygon(body);
  mesh->SetPointsAndTriangles(static_cast<int>(xyz.size() / 3), xyz.data(), static_cast<int>(triangles.size() / 3),
                              triangles.data());
  mesh->Complete();
  body->AddCell(mesh);
  body->Complete();
  return body;
}

// A paraboloid hill of top 50000 at (20000, 20000) on a 40 x 40 grid of 1000: the level z is
// the circle of radius sqrt((50000 - z) 20000); the border is at 30000 and below.
inline double VOQHill(double x, double y) {
  return 50000.0 - ((x - 20000.0) * (x - 20000.0) + (y - 20000.0) * (y - 20000.0)) / 20000.0;
}
inline double VOQHillRadius(double z) { return std::sqrt((50000.0 - z) * 20000.0); }

// Two cones of slope 1, tops 40000 at (12000, 20000) and 36000 at (28000, 20000); their
// saddle lies at (22000, 20000, 30000).
inline double VOQTwoCones(double x, double y) {
  return std::max(40000.0 - std::hypot(x - 12000.0, y - 20000.0), 36000.0 - std::hypot(x - 28000.0, y - 20000.0));
}
