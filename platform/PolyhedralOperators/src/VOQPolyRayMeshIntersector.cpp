/*
 * Finds the nearest triangle of a mesh that a ray meets. Run gathers the active triangles into a
 * CGAL box tree, which it keeps for later rays on the same mesh state, and sends a RayTraversal
 * through it. The traversal skips boxes that cannot hold a better hit and tests the triangles in
 * the others, and Run copies its best hit to the result. One tolerance widens the boxes and the
 * triangles and decides when two hits count as equally near.
 */
#include "VOQPolyRayMeshIntersector.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Simple_cartesian.h>

#include <boost/iterator/counting_iterator.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"
#include "VOQIPolyMeshTriangleIterator.h"

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Vec3 = std::array<double, 3>;

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The triangles gathered for a tree: corners and mesh numbers, by position.
struct TriangleSource {
  // The two vectors run in parallel. Left-out triangles make positions differ from mesh numbers:
  // with triangles 1 and 3 gathered, position 1 holds number 3.
  std::vector<Kernel::Triangle_3> triangles;
  std::vector<int> numbers;
};

// One triangle of the tree: its corners and its mesh number. The tree only needs its box
// and a reference point; the hit test below reads the corners.
class TrianglePrimitive {
 public:
  using Id = int;
  using Point = Kernel::Point_3;
  using Datum = Kernel::Triangle_3;

  TrianglePrimitive() = default;
  // The iterator yields a position in source, not a mesh number. Corners and number are copied, so
  // the primitive does not need source afterwards.
  TrianglePrimitive(boost::counting_iterator<int> it, const TriangleSource& source)
      : triangle_(source.triangles[static_cast<std::size_t>(*it)]), id_(source.numbers[static_cast<std::size_t>(*it)]) {}
  const Datum& datum() const { return triangle_; }
  Id id() const { return id_; }
  const Point& reference_point() const { return triangle_.vertex(0); }

 private:
  Datum triangle_;
  Id id_ = 0;
};

using Traits = CGAL::AABB_traits<Kernel, TrianglePrimitive>;
using CgalTree = CGAL::AABB_tree<Traits>;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit
  double tolerance;
};

// The traversal of the tree along the ray: boxes widened by the tolerance are entered when
// the ray meets them ahead of its origin; each triangle met is kept when nearer than the best
// (or as near, within the tolerance, with a lower number).
class RayTraversal {
 public:
  // The tree hands out triangles in no order of distance, so the first hit may not be the nearest
  // and the traversal has to go on.
  bool go_further() const { return true; }

  template <class Node>
  bool do_intersect(const Ray& ray, const Node& node) const {
    const CGAL::Bbox_3& b = node.bbox();
    // Without the widening, a triangle that the ray passes just outside its edge, yet within the
    // tolerance, would be lost before its own test.
    const double lo[3] = {b.xmin() - ray.tolerance, b.ymin() - ray.tolerance, b.zmin() - ray.tolerance};
    const double hi[3] = {b.xmax() + ray.tolerance, b.ymax() + ray.tolerance, b.zmax() + ray.tolerance};
    // Starting at 0 drops boxes behind the origin. Once there is a hit, boxes beyond it are
    // dropped too, but the added tolerance still lets in triangles that may win a tie.
    double tmin = 0.0, tmax = best_ ? bestT_ + ray.tolerance : std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
      const double o = ray.origin[i], d = ray.direction[i];
      // The ray runs parallel to these two box faces, so dividing by d would give infinities or
      // NaN; the origin must simply lie between them.
      if (d == 0.0) {
        if (o < lo[i] || o > hi[i]) return false;
        continue;
      }
      double t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
      // A negative direction meets the high face first. From origin 10 with d = -1, a box from 2
      // to 4 gives 8 and 6, swapped to 6 and 8.
      if (t0 > t1) std::swap(t0, t1);
      tmin = std::max(tmin, t0);
      tmax = std::min(tmax, t1);
      if (tmin > tmax) return false;
    }
    return true;
  }

  void intersection(const Ray& ray, const TrianglePrimitive& primitive) {
    const Kernel::Triangle_3& tri = primitive.datum();
    const Vec3 a{tri[0].x(), tri[0].y(), tri[0].z()};
    const Vec3 b{tri[1].x(), tri[1].y(), tri[1].z()};
    const Vec3 c{tri[2].x(), tri[2].y(), tri[2].z()};
    const Vec3 e1 = Sub(b, a), e2 = Sub(c, a);
    // This is the Möller-Trumbore method: it solves origin + t * direction = a + u * e1 + v * e2.
    // The sign of det is not tested, so triangles are hit from either side.
    const Vec3 p = Cross(ray.direction, e2);
    const double det = Dot(e1, p);
    const Vec3 n = Cross(e1, e2);
    // The size of det over twiceArea is the cosine between ray and normal, so the limit below does
    // not depend on the triangle's size. A triangle of zero area fails that test as well.
    const double twiceArea = std::sqrt(Dot(n, n));
    // Parallel to the plane (to the rounding of the determinant): no hit.
    if (!(std::abs(det) > 1e-15 * twiceArea)) return;
    const double inv = 1.0 / det;
    const Vec3 s = Sub(ray.origin, a);
    const double u = Dot(s, p) * inv;
    const Vec3 q = Cross(s, e1);
    const double v = Dot(ray.direction, q) * inv;
    const double t = Dot(e2, q) * inv;
    // The direction has unit length, so t is a true distance and can be compared with the
    // tolerance. The negated test also refuses NaN.
    if (!(t >= 0.0)) return;
    // The weights of corners a, b and c add up to 1; a negative one means that the hit lies beyond
    // the edge facing that corner.
    const double w[3] = {1.0 - u - v, u, v};
    // The distance of the hit to the line of the edge facing corner k is w[k] times the
    // triangle's height over that edge, twiceArea / |edge|.
    const double edges[3] = {std::sqrt(Dot(Sub(c, b), Sub(c, b))), std::sqrt(Dot(e2, e2)), std::sqrt(Dot(e1, e1))};
    // For a right triangle with legs 1 and 1, twiceArea is 1. A weight of -0.01 at corner b then
    // means 0.01 beyond edge ca, which a tolerance of 0.02 accepts.
    for (int k = 0; k < 3; ++k)
      if (w[k] < 0.0 && -w[k] * twiceArea > ray.tolerance * edges[k]) return;
    const int number = primitive.id();
    // With tolerance 0.1 and triangle 7 best at 5.0, triangle 3 at 5.05 replaces it by its lower
    // number, while triangle 9 at 4.95 does not, being neither clearly nearer nor lower.
    if (best_ && !(t < bestT_ - ray.tolerance || (t <= bestT_ + ray.tolerance && number < best_))) return;
    best_ = number;
    bestT_ = t;
    // The weights are not clamped, so a hit just outside an edge keeps its slightly negative
    // weight.
    for (int k = 0; k < 3; ++k) weights_[k] = w[k];
  }

  // 0 stands for no hit yet, as mesh triangles are numbered from 1.
  int best_ = 0;
  double bestT_ = 0.0;
  double weights_[3] = {0.0, 0.0, 0.0};
};

}  // namespace

struct VOQPolyRayMeshIntersector::Tree {
  CgalTree tree;
};

VOQPolyRayMeshIntersector::VOQPolyRayMeshIntersector(double tolerance) : tolerance_(std::max(0.0, tolerance)) {
  // The maximum has already turned negative and NaN tolerances into 0, so this catches infinity,
  // which would make each box and triangle a hit.
  if (!std::isfinite(tolerance_)) tolerance_ = 0.0;
}

VOQPolyRayMeshIntersector::~VOQPolyRayMeshIntersector() = default;

HRESULT VOQPolyRayMeshIntersector::Run(const VOQMathPoint& origin, const VOQMathVector& direction,
                                       const VOQIPolyMesh* mesh, VOQIPolyMeshTriangleIterator* iterator,
                                       Result& result) {
  if (!mesh || !origin.IsFinite() || !direction.IsFinite()) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQPolyRayMeshIntersector::Run")) return E_FAIL;
  Vec3 d{direction.GetX(), direction.GetY(), direction.GetZ()};
  const double norm = std::sqrt(Dot(d, d));
  // A zero vector cannot be normalized, so the ray then points straight up along z.
  if (norm == 0.0)
    d = {0.0, 0.0, 1.0};
  else
    d = {d[0] / norm, d[1] / norm, d[2] / norm};

  // The tree is reused while mesh pointer and revision stay the same, so further rays cost one
  // traversal. The iterator is read just when a tree is built.
  if (!tree_ || mesh_ != mesh || revision_ != mesh->GetRevision()) {
    TriangleSource source;
    const auto add = [&](int t) {
      VOQMathPoint p[3];
      // Inactive triangles and those whose positions cannot be read are left out without failing
      // the run.
      if (!mesh->IsTriangleActive(t) || FAILED(mesh->GetTrianglePositions(t, p))) return;
      source.triangles.emplace_back(Kernel::Point_3(p[0].GetX(), p[0].GetY(), p[0].GetZ()),
                                    Kernel::Point_3(p[1].GetX(), p[1].GetY(), p[1].GetZ()),
                                    Kernel::Point_3(p[2].GetX(), p[2].GetY(), p[2].GetZ()));
      source.numbers.push_back(t);
    };
    if (iterator) {
      for (iterator->Begin(); !iterator->IsAtEnd(); iterator->Next()) add(iterator->GetTriangle());
    } else {
      for (int t = 1; t <= mesh->GetNbTriangles(); ++t) add(t);
    }
    auto tree = std::make_unique<Tree>();
    tree->tree.insert(boost::counting_iterator<int>(0),
                      boost::counting_iterator<int>(static_cast<int>(source.numbers.size())), source);
    tree->tree.build();
    tree_ = std::move(tree);
    mesh_ = mesh;
    revision_ = mesh->GetRevision();
    ++builds_;
  }

  const Ray ray{{origin.GetX(), origin.GetY(), origin.GetZ()}, d, tolerance_};
  RayTraversal traversal;
  tree_->tree.traversal(ray, traversal);
  // On a miss the caller's result is left untouched.
  if (!traversal.best_) return S_FALSE;
  result.triangle = traversal.best_;
  result.t = traversal.bestT_;
  for (int k = 0; k < 3; ++k) result.weights[k] = traversal.weights_[k];
  return S_OK;
}
