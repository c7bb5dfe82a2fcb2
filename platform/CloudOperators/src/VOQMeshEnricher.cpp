/*
 * Adds cloud points to a triangle mesh through its plan triangulation and records an outcome for
 * each point handled. A point is located in plan, measured against the surface, and then refused,
 * matched to an existing vertex or inserted, after which the triangulation is made Delaunay again
 * around it. Points go in cloud order, so each one meets the mesh as refined by those before it.
 * The heights, the output vertices and the triangulation's vertices share one numbering and must
 * grow together.
 */
#include "VOQMeshEnricher.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "VOQPlanProjection.h"
#include "VOQPlanTriangulation.h"
#include "VOQReserveOnHugePages.h"
#include "VOQUninitialisedAllocator.h"

namespace {
using Point = VOQMeshEnricher::Point;
using Point2 = VOQPlanTriangulation::Point2;

constexpr std::size_t kProgressStep = 4096;

bool finite(const Point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Height of the plane through the triangle (plan a, b, c with heights wa, wb, wc) at plan p.
double heightAt(const Point2& a, const Point2& b, const Point2& c, double wa, double wb, double wc, const Point2& p) {
  // Barycentric weights of b and c; dividing by the signed area `den` makes the turning sense
  // irrelevant. With a (0,0), b (2,0), c (0,2), heights 0, 4, 8 and p (1,0.5), den is 4, lb 0.5,
  // lc 0.25 and the height 4.
  const double bx = b[0] - a[0], by = b[1] - a[1], cx = c[0] - a[0], cy = c[1] - a[1];
  const double px = p[0] - a[0], py = p[1] - a[1];
  const double den = bx * cy - by * cx;
  const double lb = (px * cy - py * cx) / den, lc = (bx * py - by * px) / den;
  return wa + lb * (wb - wa) + lc * (wc - wa);
}

struct Plane {
  Point origin, normal;  // unit normal
};

// The normal's sign follows the corner order. Callers use only the absolute distance or distance
// times normal, which do not depend on it.
Plane planeOf(const Point& a, const Point& b, const Point& c) {
  const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return {a, {n[0] / len, n[1] / len, n[2] / len}};
}

double signedDistance(const Plane& pl, const Point& p) {
  return (p[0] - pl.origin[0]) * pl.normal[0] + (p[1] - pl.origin[1]) * pl.normal[1] +
         (p[2] - pl.origin[2]) * pl.normal[2];
}
}  // namespace

VOQMeshEnricher::Result VOQMeshEnricher::run(const VOQEditableMesh& mesh, const std::vector<Point>& cloud) const {
  const Options& o = options_;
  if (!std::isfinite(o.tolerance) || o.tolerance < 0.0)
    throw std::invalid_argument("mesh enrichment: the tolerance must be a finite length of 0 or more, got " +
                                std::to_string(o.tolerance));
  if (!std::isfinite(o.threshold))
    throw std::invalid_argument("mesh enrichment: the threshold must be finite (negative for none)");
  const bool normalMode = o.projection == Projection::Normal;
  // Normal mode projects along z, and the foot point below is located by its raw x and y, so the
  // two must stay in step.
  const VOQPlanProjection frame(normalMode ? Point{0.0, 0.0, 1.0} : o.direction);

  const std::size_t nv = mesh.vertices.size();
  // Every array sized for all the points at once (each inserted point adds a vertex and at most
  // two triangles): none moves while the mesh grows. The large ones are read in the points'
  // order, all over the mesh: on huge pages, where the system has them, before they are
  // written.
  std::vector<Point2> plan;
  std::vector<double> height;
  plan.reserve(nv + cloud.size());
  VOQAdviseHugePages(plan.data(), plan.capacity() * sizeof(Point2));
  VOQReserveOnHugePages(height, nv + cloud.size());
  plan.resize(nv);
  height.resize(nv);
  for (std::size_t v = 0; v < nv; ++v) {
    plan[v] = frame.plan(mesh.vertices[v]);
    height[v] = frame.height(mesh.vertices[v]);
  }
  VOQPlanTriangulation tri(std::move(plan), mesh.triangles, cloud.size(), 2 * cloud.size());
  // Throws when the pair is not an edge of the mesh. A constrained edge is not flipped, but a
  // point on it splits it into two constrained halves.
  for (const auto& e : mesh.constrainedEdges) tri.constrain(e[0], e[1]);

  Result r;
  r.mesh.vertices.reserve(nv + cloud.size());
  VOQAdviseHugePages(r.mesh.vertices.data(), r.mesh.vertices.capacity() * sizeof(Point));
  r.mesh.vertices = mesh.vertices;
  r.oldVertexIndex.resize(nv);
  // Old vertices keep their indices because new ones are only appended.
  for (std::size_t v = 0; v < nv; ++v) r.oldVertexIndex[v] = static_cast<int>(v);
  r.points.resize(cloud.size());

  // The points' plan positions, ahead of the loop: a prefetch walk starts for point i + kAhead
  // while point i is handled, and every walk under way takes a step.
  std::vector<Point2> planOf(cloud.size());
  for (std::size_t i = 0; i < cloud.size(); ++i) planOf[i] = frame.plan(cloud[i]);
  constexpr std::size_t kAhead = 10;
  // A ring of walks: the one for point j sits in slot j % kAhead. At i = 20 the heights prefetched
  // are for point 23, from slot 3, started when i was 13. Walks affect speed only, not results.
  std::array<VOQPlanTriangulation::PrefetchWalk, kAhead> walks{};

  int hint = -1;
  for (std::size_t i = 0; i < cloud.size(); ++i) {
    tri.stepPrefetch(walks.data(), walks.size());
    // The heights (or the 3-D corners) the measure of a point a few points ahead reads, from
    // the triangle its walk reached.
    if (const auto& near = walks[(i + 3) % kAhead]; i + 3 < cloud.size() && near.t >= 0 && near.t < tri.triangleCount())
      for (const int v : tri.vertex(near.t)) {
        if (normalMode) __builtin_prefetch(&r.mesh.vertices[v]);
        else __builtin_prefetch(&height[v]);
      }
    if (i + kAhead < cloud.size() && finite(cloud[i + kAhead]))
      tri.startPrefetch(walks[i % kAhead], planOf[i + kAhead], walks[(i + kAhead - 1) % kAhead]);
    // A false return stops the run, yet the mesh built so far is still written out below.
    if (o.progress && i % kProgressStep == 0 && i > 0 && !o.progress(i, cloud.size())) {
      r.interrupted = true;
      break;
    }
    PointResult& out = r.points[i];
    const Point& p = cloud[i];
    if (!finite(p)) {
      out.outcome = Outcome::InvalidPoint;
      continue;
    }
    const Point2& q = planOf[i];
    const VOQPlanTriangulation::Location at = tri.locate(q, hint);
    if (at.kind == VOQPlanTriangulation::Location::Kind::Outside) {
      out.outcome = Outcome::OutsideMesh;
      continue;
    }
    hint = at.triangle;
    tri.prefetchAround(at.triangle);

    const auto& T = tri.vertex(at.triangle);
    if (normalMode) {
      const Plane located = planeOf(r.mesh.vertices[T[0]], r.mesh.vertices[T[1]], r.mesh.vertices[T[2]]);
      const double s = signedDistance(located, p);
      const Point foot{p[0] - s * located.normal[0], p[1] - s * located.normal[1], p[2] - s * located.normal[2]};
      // The foot of the perpendicular may fall in another triangle than the point does in plan.
      // The distance is then taken to that triangle's plane, in a single step without repeating
      // the search.
      const auto footAt = tri.locate({foot[0], foot[1]}, at.triangle);
      if (footAt.kind == VOQPlanTriangulation::Location::Kind::Outside || footAt.triangle == at.triangle) {
        out.distance = std::fabs(s);
      } else {
        const auto& F = tri.vertex(footAt.triangle);
        out.distance = std::fabs(
            signedDistance(planeOf(r.mesh.vertices[F[0]], r.mesh.vertices[F[1]], r.mesh.vertices[F[2]]), p));
      }
    } else {
      const double surface = heightAt(tri.plan(T[0]), tri.plan(T[1]), tri.plan(T[2]), height[T[0]], height[T[1]],
                                      height[T[2]], q);
      out.distance = std::fabs(frame.height(p) - surface);
    }
    // A distance equal to the threshold is accepted; a negative threshold turns the test off.
    if (o.threshold >= 0.0 && out.distance > o.threshold) {
      out.outcome = Outcome::BeyondThreshold;
      continue;
    }

    // An exact hit must be caught here, since insert throws for a vertex location. The vertex
    // found may be one inserted for an earlier cloud point.
    const int existing = at.kind == VOQPlanTriangulation::Location::Kind::Vertex
                             ? T[at.index]
                             : tri.nearestVertex(q, at.triangle, o.tolerance);
    if (existing >= 0) {
      out.outcome = Outcome::OnVertex;
      out.existingVertex = existing;
      continue;
    }

    // The vertex must exist in the triangulation before insert, and `at` holds only while no
    // triangle has changed. restoreDelaunay comes last, as it starts from the triangles around v.
    const int v = tri.addVertex(q);
    r.mesh.vertices.push_back(p);
    height.push_back(frame.height(p));
    tri.insert(v, at);
    tri.restoreDelaunay(v);
    // Flips may have rewritten the located triangle, so the next search starts from one that
    // touches v.
    hint = tri.incidentTriangle(v);
    out.vertex = v;
    out.outcome = Outcome::Inserted;
    ++r.inserted;
  }
  if (o.progress && !r.interrupted) o.progress(cloud.size(), cloud.size());

  r.mesh.triangles.reserve(tri.triangleCount());
  VOQAdviseHugePages(r.mesh.triangles.data(), r.mesh.triangles.capacity() * sizeof(r.mesh.triangles[0]));
  r.mesh.triangles.resize(tri.triangleCount());
  // Splits and flips rewrite triangles in place, so an index from the input mesh may now name a
  // different triangle.
  for (int t = 0; t < tri.triangleCount(); ++t) r.mesh.triangles[t] = tri.vertex(t);
  r.mesh.constrainedEdges = tri.constrainedEdges();
  return r;
}
