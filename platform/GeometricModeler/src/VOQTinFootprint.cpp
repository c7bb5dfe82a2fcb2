/*
 * Points go into the triangulation first, each vertex carrying its point number, then the edges as
 * constraints. The edges are traced again to sum their counts per directed part, because the
 * triangulation records only that a part is constrained, not how often or which way. Those sums
 * drive a flood over the faces from the hull, which numbers the faces and checks that the outline
 * closes. The output is filled last, so refusing crossing edges leaves it empty.
 */
#include "VOQTinFootprint.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
// The face's winding number.
using FaceBase = CGAL::Triangulation_face_base_with_info_2<long, Kernel, CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing constraints are refused: their crossing would become a vertex that is no point.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;
using Vertex = Cdt::Vertex_handle;
using Face = Cdt::Face_handle;

// Marks a face not reached yet; 0 cannot, being a valid winding number.
constexpr long kUnset = std::numeric_limits<long>::min();

// Packs a direction into one key: (1, 2) gives 0x100000002, (2, 1) gives 0x200000001. The casts to
// 32 bits keep a sign from spreading into the upper half.
std::uint64_t Directed(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
}
}  // namespace

bool VOQTinFootprint::Triangulate(const std::vector<Point>& points, const std::vector<Edge>& edges, Start& out) {
  out = {};
  std::vector<std::pair<Kernel::Point_2, std::int32_t>> located;
  located.reserve(points.size());
  for (std::size_t k = 0; k < points.size(); ++k)
    located.push_back({Kernel::Point_2(points[k].u, points[k].v), static_cast<std::int32_t>(k)});
  Cdt cdt;
  cdt.insert(located.begin(), located.end());
  // Range insertion may reorder the points, so vertices are found again by their number; this
  // needs distinct points.
  std::vector<Vertex> handle(points.size());
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) handle[v->info()] = v;
  try {
    for (const Edge& e : edges) cdt.insert_constraint(handle[e.a], handle[e.b]);
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    return false;
  }

  // The count of every part of every edge, by direction: an edge runs over the points on it,
  // each step to the neighbour that lies on the way on to its end.
  std::unordered_map<std::uint64_t, long> count;
  count.reserve(2 * edges.size());
  // An edge 0 to 2 with count 3 that passes over point 1 adds 3 to both 0->1 and 1->2.
  for (const Edge& e : edges) {
    const Kernel::Point_2& end = handle[e.b]->point();
    for (Vertex v = handle[e.a]; v != handle[e.b];) {
      Vertex step;
      auto around = cdt.incident_vertices(v), stop = around;
      do {
        const Vertex w = around;
        // In this do-while, continue still advances the circulator.
        if (cdt.is_infinite(w)) continue;
        if (w == handle[e.b] || (CGAL::collinear(v->point(), w->point(), end) &&
                                 CGAL::collinear_are_strictly_ordered_along_line(v->point(), w->point(), end))) {
          step = w;
          break;
        }
      } while (++around != stop);
      if (step == Vertex()) throw std::logic_error("VOQGreedyTinBuilder: a constraint of the footprint is lost");
      count[Directed(v->info(), step->info())] += e.count;
      v = step;
    }
  }
  // Signed count from a to b: 2 one way and 1 the other give 1, or -1 when asked from b to a.
  const auto net = [&](Vertex a, Vertex b) {
    long c = 0;
    if (const auto it = count.find(Directed(a->info(), b->info())); it != count.end()) c += it->second;
    if (const auto it = count.find(Directed(b->info(), a->info())); it != count.end()) c -= it->second;
    return c;
  };

  // Winding numbers, from the hull inwards: beyond the hull it is 0; face f lies on the left
  // of its edge opposite vertex i, from vertex ccw(i) to vertex cw(i).
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = kUnset;
  std::vector<Face> stack;
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) {
    // Each infinite face borders one hull edge; the finite face g behind it starts the flood with
    // that edge's net count.
    if (!cdt.is_infinite(f)) continue;
    const int i = f->index(cdt.infinite_vertex());
    const Face g = f->neighbor(i);
    const int j = g->index(f);
    const long w = net(g->vertex(Cdt::ccw(j)), g->vertex(Cdt::cw(j)));
    if (g->info() == kUnset) {
      g->info() = w;
      stack.push_back(g);
    } else if (g->info() != w)
      throw std::invalid_argument("VOQGreedyTinBuilder: the outline's edges do not close up");
  }
  // A face is pushed once, when first numbered; reaching it again by another path must give the
  // same number.
  while (!stack.empty()) {
    const Face f = stack.back();
    stack.pop_back();
    for (int i = 0; i < 3; ++i) {
      const Face g = f->neighbor(i);
      if (cdt.is_infinite(g)) continue;
      // Leaving f crosses from left to right, so the count is subtracted: from 1 over an edge
      // counted 1 to 0.
      const long w = f->info() - net(f->vertex(Cdt::ccw(i)), f->vertex(Cdt::cw(i)));
      if (g->info() == kUnset) {
        g->info() = w;
        stack.push_back(g);
      } else if (g->info() != w)
        throw std::invalid_argument("VOQGreedyTinBuilder: the outline's edges do not close up");
    }
  }

  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (f->info() < 0) throw std::invalid_argument("VOQGreedyTinBuilder: the outline turns clockwise around its footprint");
    out.triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
    out.outside.push_back(f->info() > 0 ? 0 : 1);
  }
  // Constrained parts stay fixed even where opposite counts cancel to 0.
  for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e)
    if (cdt.is_constrained(*e))
      out.fixed.push_back(
          {e->first->vertex(Cdt::ccw(e->second))->info(), e->first->vertex(Cdt::cw(e->second))->info()});
  return true;
}
