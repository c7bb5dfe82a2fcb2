#include "VOQMeshSolidQuery.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "VOQMeshDistanceQuery.h"
#include "VOQMeshTopologyCheck.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using Vec3 = std::array<double, 3>;

constexpr int kMaxRays = 64;

Point3 ToPoint(const Vec3& v) { return {v[0], v[1], v[2]}; }

std::string EdgeName(const VOQMeshTopologyCheck::Edge& e) {
  return "edge (" + std::to_string(e.v0) + ", " + std::to_string(e.v1) + ")";
}

std::string SolidFault(const VOQMeshTopologyCheck& topology, std::size_t triangles) {
  if (triangles == 0) return "the mesh has no triangles";
  if (!topology.DegenerateTriangles().empty())
    return "triangle " + std::to_string(topology.DegenerateTriangles().front()) + " repeats a vertex";
  if (!topology.NonManifoldEdges().empty()) {
    const auto& e = topology.NonManifoldEdges().front();
    return EdgeName(e) + " is shared by " + std::to_string(e.triangleCount) + " triangles";
  }
  if (!topology.BoundaryEdges().empty())
    return EdgeName(topology.BoundaryEdges().front()) + " belongs to one triangle only: the mesh is open";
  if (!topology.InconsistentEdges().empty())
    return "the two triangles on " + EdgeName(topology.InconsistentEdges().front()) +
           " run along it the same way: the orientation is inconsistent";
  return {};
}

}  // namespace

VOQMeshSolidQuery::VOQMeshSolidQuery(const VOQTriangleSoup& mesh) : mesh_(mesh) {
  const VOQMeshTopologyCheck topology(mesh_);  // validates the soup
  fault_ = SolidFault(topology, mesh_.triangles.size());

  lo_ = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  hi_ = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const auto& tri : mesh_.triangles)
    for (int corner : tri)
      for (int i = 0; i < 3; ++i) {
        lo_[i] = std::min(lo_[i], mesh_.vertices[static_cast<std::size_t>(corner)][i]);
        hi_[i] = std::max(hi_[i], mesh_.vertices[static_cast<std::size_t>(corner)][i]);
      }
  // Volume by the divergence theorem, each tetrahedron taken from the box centre so that
  // large coordinates do not swamp the sum.
  const Vec3 c{0.5 * (lo_[0] + hi_[0]), 0.5 * (lo_[1] + hi_[1]), 0.5 * (lo_[2] + hi_[2])};
  double six = 0;
  for (const auto& tri : mesh_.triangles) {
    Vec3 p[3];
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) p[k][i] = mesh_.vertices[static_cast<std::size_t>(tri[static_cast<std::size_t>(k)])][i] - c[i];
    six += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
           p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  signedVolume_ = mesh_.triangles.empty() ? 0.0 : six / 6.0;
  if (IsSolid()) distance_ = std::make_unique<VOQMeshDistanceQuery>(mesh_);
}

VOQMeshSolidQuery::~VOQMeshSolidQuery() = default;
VOQMeshSolidQuery::VOQMeshSolidQuery(VOQMeshSolidQuery&&) noexcept = default;
VOQMeshSolidQuery& VOQMeshSolidQuery::operator=(VOQMeshSolidQuery&&) noexcept = default;

VOQMeshSolidQuery::Side VOQMeshSolidQuery::Classify(const std::array<double, 3>& point, double tolerance) const {
  if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
    throw std::invalid_argument("mesh solid query: the point to classify has a coordinate that is not finite");
  if (!(tolerance >= 0)) throw std::invalid_argument("mesh solid query: the tolerance must not be negative");
  if (!IsSolid()) return Side::NotASolid;
  VOQMeshDistanceQuery::Options near;
  near.threshold = tolerance;
  if (distance_->Nearest(point, near).measured) return Side::OnBoundary;

  // The first direction avoids the axes and the diagonals that meshes built on grids line up
  // with; the others come from a generator with a fixed seed.
  Vec3 direction{0.5773502691896258, 0.6113408470128113, 0.5414659935917282};
  std::mt19937_64 rng(0x51DE);
  std::normal_distribution<double> normal;
  for (int ray = 0; ray < kMaxRays; ++ray) {
    const int parity = CrossingParity(point, direction);
    if (parity == 2) return Side::OnBoundary;
    if (parity >= 0) return parity == 1 ? Side::Inside : Side::Outside;
    direction = {normal(rng), normal(rng), normal(rng)};
  }
  return std::abs(WindingNumber(point)) > 0.5 ? Side::Inside : Side::Outside;
}

int VOQMeshSolidQuery::CrossingParity(const std::array<double, 3>& p, const std::array<double, 3>& direction) const {
  // A segment long enough to leave the bounding box from p stands for the ray: beyond the
  // box there is nothing to cross.
  double far2 = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 q{(corner & 1) ? hi_[0] : lo_[0], (corner & 2) ? hi_[1] : lo_[1], (corner & 4) ? hi_[2] : lo_[2]};
    far2 = std::max(far2, (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]));
  }
  const double len = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
  if (!(len > 0)) return -1;
  const double reach = (2 * std::sqrt(far2) + 1) / len;
  const Vec3 end{p[0] + reach * direction[0], p[1] + reach * direction[1], p[2] + reach * direction[2]};
  const Point3 a = ToPoint(p), b = ToPoint(end);

  int crossings = 0;
  for (int t : distance_->TrianglesMetBySegment(p, end)) {
    const auto& tri = mesh_.triangles[static_cast<std::size_t>(t)];
    const Point3 u = ToPoint(mesh_.vertices[static_cast<std::size_t>(tri[0])]);
    const Point3 v = ToPoint(mesh_.vertices[static_cast<std::size_t>(tri[1])]);
    const Point3 w = ToPoint(mesh_.vertices[static_cast<std::size_t>(tri[2])]);
    const CGAL::Orientation sa = CGAL::orientation(u, v, w, a);
    const CGAL::Orientation sb = CGAL::orientation(u, v, w, b);
    if (sa == CGAL::COPLANAR) {
      // The segment meets the triangle and starts in its plane: either it runs in the plane
      // (give the ray up) or it touches the plane only at p, which then lies on the triangle.
      if (sb == CGAL::COPLANAR) return -1;
      return 2;
    }
    // The far end is outside the box, so it cannot lie on the triangle; in its plane it would
    // make the crossing a touch.
    if (sb == CGAL::COPLANAR) return -1;
    if (sa == sb) continue;
    // The segment crosses the plane; it goes through the triangle's interior when it passes
    // all three sides the same way, and through a side or a corner when one of them is zero.
    const CGAL::Orientation s0 = CGAL::orientation(a, b, u, v);
    const CGAL::Orientation s1 = CGAL::orientation(a, b, v, w);
    const CGAL::Orientation s2 = CGAL::orientation(a, b, w, u);
    if (s0 == CGAL::COPLANAR || s1 == CGAL::COPLANAR || s2 == CGAL::COPLANAR) return -1;
    if (s0 == s1 && s1 == s2) ++crossings;
  }
  return crossings % 2;
}

// Sum of the signed solid angles of the triangles seen from p, over 4 pi (Van Oosterom and
// Strackee): +-1 inside a closed shell, 0 outside.
double VOQMeshSolidQuery::WindingNumber(const std::array<double, 3>& p) const {
  double total = 0;
  for (const auto& tri : mesh_.triangles) {
    Vec3 r[3];
    double len[3];
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < 3; ++i) r[k][i] = mesh_.vertices[static_cast<std::size_t>(tri[static_cast<std::size_t>(k)])][i] - p[i];
      len[k] = std::sqrt(r[k][0] * r[k][0] + r[k][1] * r[k][1] + r[k][2] * r[k][2]);
    }
    auto dot = [](const Vec3& x, const Vec3& y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    const double den = len[0] * len[1] * len[2] + dot(r[0], r[1]) * len[2] + dot(r[1], r[2]) * len[0] + dot(r[2], r[0]) * len[1];
    total += 2 * std::atan2(det, den);
  }
  return total / (4 * std::numbers::pi);
}
