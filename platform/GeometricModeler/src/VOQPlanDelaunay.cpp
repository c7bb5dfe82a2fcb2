#include "VOQPlanDelaunay.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Each vertex carries its position in `kept`.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, DataStructure>;

}  // namespace

VOQPlanDelaunay::Result VOQPlanDelaunay::Triangulate(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size())
    throw std::invalid_argument("plan Delaunay triangulation: " + std::to_string(x.size()) + " x but " +
                                std::to_string(y.size()) + " y coordinates");
  const std::size_t n = x.size();
  for (std::size_t k = 0; k < n; ++k)
    if (!std::isfinite(x[k]) || !std::isfinite(y[k]))
      throw std::invalid_argument("plan Delaunay triangulation: point " + std::to_string(k + 1) +
                                  " has a coordinate that is not a finite number");

  // Duplicates: sorted by (x, y, input index), the first of each run of equal (x, y) is the
  // earliest in input order.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (x[a] != x[b]) return x[a] < x[b];
    if (y[a] != y[b]) return y[a] < y[b];
    return a < b;
  });
  Result result;
  result.kept.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    if (k == 0 || x[order[k]] != x[order[k - 1]] || y[order[k]] != y[order[k - 1]]) result.kept.push_back(order[k]);
  std::sort(result.kept.begin(), result.kept.end());

  std::vector<std::pair<Kernel::Point_2, int>> points;
  points.reserve(result.kept.size());
  for (std::size_t k = 0; k < result.kept.size(); ++k)
    points.emplace_back(Kernel::Point_2(x[result.kept[k]], y[result.kept[k]]), static_cast<int>(k));
  // The range insertion sorts the points along a space-filling curve first (with a fixed
  // seed, so the result is deterministic), which keeps each location walk short.
  Delaunay delaunay;
  delaunay.insert(points.begin(), points.end());
  if (delaunay.dimension() < 2)
    throw std::invalid_argument("plan Delaunay triangulation: fewer than 3 non-collinear points (" +
                                std::to_string(result.kept.size()) + " distinct, all on one line)");

  result.triangles.reserve(static_cast<std::size_t>(delaunay.number_of_faces()));
  for (auto face = delaunay.finite_faces_begin(); face != delaunay.finite_faces_end(); ++face)
    result.triangles.push_back({face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info()});
  return result;
}
