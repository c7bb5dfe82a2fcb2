// The one source file of the plane operators that includes CGAL's arrangements.
#include "VOQPolyBooleanOper2D.h"

// GCC 12 takes a default-made CGAL line in CGAL's interval converter for an uninitialised
// value (a false positive inside CGAL's headers).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Arr_consolidated_curve_data_traits_2.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

#include "VOQPolyPolygonBarAttributeLayer.h"

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using SegmentTraits = CGAL::Arr_segment_traits_2<Kernel>;
// Each curve carries the indices of the input bars it comes from; overlapping pieces merge
// their sets.
using Traits = CGAL::Arr_consolidated_curve_data_traits_2<SegmentTraits, int>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using Halfedge = Arrangement::Halfedge_const_handle;

// The way of a halfedge, as the faces and loops are ordered by it.
using Way = std::array<double, 4>;

Way WayOf(Halfedge h) {
  return {CGAL::to_double(h->source()->point().x()), CGAL::to_double(h->source()->point().y()),
          CGAL::to_double(h->target()->point().x()), CGAL::to_double(h->target()->point().y())};
}

// A loop as CGAL gives it: its halfedges starting at the one of smallest way.
struct Ccb {
  std::vector<Halfedge> halfedges;
  Way first;
};

Ccb ReadCcb(Arrangement::Ccb_halfedge_const_circulator start) {
  Ccb ccb;
  auto c = start;
  do ccb.halfedges.push_back(c);
  while (++c != start);
  std::size_t best = 0;
  std::vector<Way> ways(ccb.halfedges.size());
  for (std::size_t i = 0; i < ways.size(); ++i) {
    ways[i] = WayOf(ccb.halfedges[i]);
    if (ways[i] < ways[best]) best = i;
  }
  std::rotate(ccb.halfedges.begin(), ccb.halfedges.begin() + static_cast<std::ptrdiff_t>(best), ccb.halfedges.end());
  ccb.first = ways[best];
  return ccb;
}

}  // namespace

HRESULT VOQPolyBooleanOper2D::Set(VOQPolyPolygon2D* polygon, const VOQPolyExactArithmetic* arithmetic,
                                  VOQPolySpatialPartition2D* partition, VOQPolyBarIntersector2D* intersector) {
  if (!polygon || !arithmetic || arithmetic->GetMode() != 2) return E_INVALIDARG;
  if (partition || intersector) return E_NOTIMPL;
  polygon_ = polygon;
  polygon_->Clear();
  return S_OK;
}

HRESULT VOQPolyBooleanOper2D::AddVertex(int operand, const VOQMathPoint2D& point, VOQPolyVertex2D*& vertex) {
  vertex = nullptr;
  if (!polygon_) return E_FAIL;
  if (operand != 0 || !std::isfinite(point.GetX()) || !std::isfinite(point.GetY())) return E_INVALIDARG;
  // Vertices given to the operator come before those of a result: drop a result first.
  polygon_->ClearResult();
  vertex = polygon_->NewVertex(point);
  ++polygon_->inputVertices_;
  return S_OK;
}

HRESULT VOQPolyBooleanOper2D::AddBar(int operand, VOQPolyVertex2D* start, VOQPolyVertex2D* end, VOQPolyBar2D*& bar,
                                     int orientation) {
  bar = nullptr;
  if (!polygon_) return E_FAIL;
  auto ours = [&](const VOQPolyVertex2D* v) {
    return v && v->GetNumber() >= 1 && static_cast<std::size_t>(v->GetNumber()) <= polygon_->inputVertices_ &&
           polygon_->vertices_[static_cast<std::size_t>(v->GetNumber() - 1)].get() == v;
  };
  if (operand != 0 || (orientation != 1 && orientation != -1) || !ours(start) || !ours(end) || start == end)
    return E_INVALIDARG;
  bar = orientation == 1 ? polygon_->NewBar(start, end, false) : polygon_->NewBar(end, start, false);
  return S_OK;
}

int VOQPolyBooleanOper2D::Run(int operation, VOQPolyOperatorCallback* observer) {
  if (operation != 0 || observer) return -1;
  if (!polygon_) return -2;
  VOQPolyPolygon2D& p = *polygon_;
  p.ClearResult();
  try {
    std::vector<Traits::Curve_2> curves;
    curves.reserve(p.inputBars_.size());
    for (std::size_t i = 0; i < p.inputBars_.size(); ++i) {
      const VOQPolyBar2D& b = *p.inputBars_[i];
      const Kernel::Point_2 s(b.GetStart()->GetPoint().GetX(), b.GetStart()->GetPoint().GetY());
      const Kernel::Point_2 e(b.GetEnd()->GetPoint().GetX(), b.GetEnd()->GetPoint().GetY());
      if (s != e) curves.emplace_back(SegmentTraits::Curve_2(s, e), static_cast<int>(i));
    }
    Arrangement arrangement;
    CGAL::insert(arrangement, curves.begin(), curves.end());

    // The faces with their loops, ordered before anything is made, so that vertex and bar
    // numbers follow the result's order.
    struct Face {
      Ccb outer;
      std::vector<Ccb> holes;
    };
    std::vector<Face> faces;
    for (auto f = arrangement.faces_begin(); f != arrangement.faces_end(); ++f) {
      if (f->is_unbounded()) continue;
      Face face{ReadCcb(f->outer_ccb()), {}};
      for (auto h = f->inner_ccbs_begin(); h != f->inner_ccbs_end(); ++h) face.holes.push_back(ReadCcb(*h));
      faces.push_back(std::move(face));
    }
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.outer.first < b.outer.first; });

    std::unordered_map<const void*, const VOQPolyVertex2D*> vertices;
    std::unordered_map<const void*, VOQPolyBar2D*> bars;  // by the left-to-right halfedge
    auto vertexOf = [&](Arrangement::Vertex_const_handle v) {
      const VOQPolyVertex2D*& out = vertices[&*v];
      if (!out) out = p.NewVertex({CGAL::to_double(v->point().x()), CGAL::to_double(v->point().y())});
      return out;
    };
    // The result bar of a halfedge, and whether the halfedge runs it backwards.
    auto barOf = [&](Halfedge h) -> std::pair<const VOQPolyBar2D*, bool> {
      const bool reversed = h->direction() != CGAL::ARR_LEFT_TO_RIGHT;
      const Halfedge forward = reversed ? h->twin() : h;
      VOQPolyBar2D*& out = bars[&*forward];
      if (!out) {
        out = p.NewBar(vertexOf(forward->source()), vertexOf(forward->target()), true);
        std::vector<int> sources(forward->curve().data().begin(), forward->curve().data().end());
        std::sort(sources.begin(), sources.end());
        for (int s : sources) VOQPolyPolygon2D::AddSource(out, p.inputBars_[static_cast<std::size_t>(s)].get());
      }
      return {out, reversed};
    };
    // The smallest value of a loop's bars: that of their input bars, 0 for one without value.
    auto smallestValue = [&](const Ccb& ccb) {
      int smallest = std::numeric_limits<int>::max();
      for (Halfedge h : ccb.halfedges)
        for (int s : h->curve().data()) {
          int v = 0;
          if (p.layer_ && p.layer_->Get(p.inputBars_[static_cast<std::size_t>(s)].get(), v) != S_OK) v = 0;
          smallest = std::min(smallest, v);
        }
      return smallest == std::numeric_limits<int>::max() ? 0 : smallest;
    };
    for (Face& f : faces) {
      std::vector<std::pair<int, std::size_t>> order(f.holes.size());
      for (std::size_t i = 0; i < f.holes.size(); ++i) order[i] = {smallestValue(f.holes[i]), i};
      std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : f.holes[a.second].first < f.holes[b.second].first;
      });
      VOQPolyFace2D* face = p.NewFace();
      auto make = [&](const Ccb& ccb, bool outer) {
        VOQPolyLoop2D* loop = p.NewLoop(outer);
        for (Halfedge h : ccb.halfedges) {
          const auto [bar, reversed] = barOf(h);
          VOQPolyPolygon2D::AddBar(loop, bar, reversed);
        }
        VOQPolyPolygon2D::AddLoop(face, loop);
      };
      make(f.outer, true);
      for (const auto& [value, i] : order) make(f.holes[i], false);
    }
  } catch (const std::exception&) {
    p.ClearResult();
    return -3;
  }
  return p.GetNbFaces();
}
