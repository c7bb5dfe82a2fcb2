#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// The editable topology behind the mesh editing kernels: a triangulation of plan points
// (2-D, millimetres) with triangle adjacency, constrained edges, point location, face and
// edge splits, and Lawson flips towards the (constrained) Delaunay triangulation.
//
// Every orientation and in-circle decision is taken with exact predicates, so a split or a
// flip never folds a triangle however close the points are.
//
// Layout: triangle t has vertices vertex(t)[0..2], counter-clockwise in the working plan;
// neighbour(t, i) is the triangle across the edge opposite vertex i (the edge from
// vertex(t)[i+1] to vertex(t)[i+2]), or -1 on the boundary. Splits and flips reuse the
// indices of the triangles they replace and append the others, so a triangle index stays a
// triangle for the life of the object.
//
// A mesh whose triangles all turn clockwise is taken mirrored (v -> -v) internally; the
// caller always speaks in its own plan coordinates.
//
// Point location answers from the mesh and the point alone, whatever the hint or the history
// of queries: in a face, that face; on an edge, the lower-numbered of its triangles; on a
// vertex, the lowest-numbered triangle around it. A query walks towards the point from a hint
// triangle of its cell in a grid over the plan box of the initial mesh (a cell's hint is the
// triangle of the vertex inserted there last, or of a triangle whose centroid lies there). A
// walk that meets the boundary (non-convex meshes, holes) or takes too long hands over to an
// exact search: a grid of the triangles of a snapshot of the mesh (taken at the first such
// query, again after a split changed the boundary) gives a triangle holding the point or none,
// and a straight walk from one of its corners, which stays in the mesh's region, reaches the
// point's triangle in the current mesh. The hint grid is rebuilt finer each time the mesh has
// grown fourfold. Expected O(1) per query for meshes of evenly sized triangles.
class VOQPlanTriangulation {
 public:
  using Point2 = std::array<double, 2>;
  using Triangle = std::array<int, 3>;

  struct Location {
    enum class Kind { Outside, Face, Edge, Vertex };
    Kind kind = Kind::Outside;
    int triangle = -1;  // a triangle that holds the point (closed), -1 when outside
    int index = -1;     // Edge: the edge opposite vertex(triangle)[index]; Vertex: the vertex's slot
  };

  // Builds the adjacency of `triangles` over the plan points `plan` (one per vertex; vertices
  // that no triangle uses are allowed). Throws std::invalid_argument when a vertex index is out
  // of range, a triangle repeats a vertex, an edge has more than two triangles or two
  // triangles run along an edge the same way, triangles turn both ways or one is flat in
  // plan, or a plan coordinate is not finite. Room is made for `moreVertices` and
  // `moreTriangles` beyond the mesh's, as reserve() does, without moving the arrays twice.
  VOQPlanTriangulation(std::vector<Point2> plan, const std::vector<Triangle>& triangles, std::size_t moreVertices = 0,
                       std::size_t moreTriangles = 0);

  int vertexCount() const { return static_cast<int>(plan_.size()); }
  int triangleCount() const { return static_cast<int>(faces_.size()); }
  const Triangle& vertex(int t) const { return faces_[t].v; }
  int neighbour(int t, int i) const { return faces_[t].n[i]; }
  Point2 plan(int v) const { return mirrored_ ? Point2{plan_[v][0], -plan_[v][1]} : plan_[v]; }

  // Slot (0..2) of vertex v in triangle t, or -1.
  int slotOf(int t, int v) const;
  // Some triangle that uses vertex v, or -1 for a vertex no triangle uses.
  int incidentTriangle(int v) const { return incident_[v]; }
  // Triangles around vertex v, each once (counter-clockwise from one side of the fan).
  void fan(int v, std::vector<int>& out) const;
  // A triangle and the slot of its vertex opposite the edge (a, b), or {-1, -1}.
  std::array<int, 2> findEdge(int a, int b) const;

  // Constrained edges: never flipped; a split passes the mark on to both halves.
  // constrain() throws std::invalid_argument when (a, b) is not an edge.
  void constrain(int a, int b);
  bool isConstrained(int a, int b) const;
  std::vector<std::array<int, 2>> constrainedEdges() const;  // sorted, lower index first

  // Where the plan point p lies. `hint` (a triangle index or -1) is tried first.
  Location locate(const Point2& p, int hint = -1);

  // A walk towards a plan point that changes nothing and only asks the processor for cache
  // lines: each step reads what the step before asked for (the location cell's hint, that
  // triangle, its corners and neighbours, then one triangle further towards the point, in
  // doubles) and asks for the next, and once it holds the point, asks for the neighbourhood an
  // insertion there reads (the neighbours' far corners, the corners' incidences, the triangles
  // beyond the neighbours).
  // `t`, once the walk is done, is a triangle at or near the point. A caller that knows its
  // next points starts one for each point several points ahead and steps every walk it holds
  // once per point it handles (stepPrefetch), so that the cache misses of several points
  // overlap instead of following one another. Changes to the mesh between two steps are
  // harmless: a walk only guides the cache. A point within 16 location cells of the one the
  // `previous` walk was started for starts none: what it reads is likely in cache already
  // (points taken along a survey's path).
  struct PrefetchWalk {
    Point2 w{};          // the point, working coordinates
    int cell = -1;       // its location cell
    int ix = 0, iy = 0;  // the cell's column and row
    int t = -1;          // the triangle reached
    int phase = 0;       // 1: cell asked, 2: triangle asked, 3: walking, 4: arrived, 0: done
    bool active() const { return phase != 0; }
  };
  void startPrefetch(PrefetchWalk& walk, const Point2& p, const PrefetchWalk& previous) const;
  // Steps each of the `count` walks that is under way.
  void stepPrefetch(PrefetchWalk* walks, std::size_t count) const;
  // Asks the processor to bring into cache what inserting a vertex in triangle t reads first
  // (its neighbours, its corners' incidences); it changes nothing.
  void prefetchAround(int t) const;

  // The vertex nearest to plan point p among those within `radius` of it (ties: the lowest
  // index), or -1. p lies in `triangle`; the search spreads from it to the triangles whose
  // edges the disc of the radius reaches, so it sees the vertices reachable through the mesh
  // (not those across a notch or a hole). O(triangles the disc touches). It keeps its list of
  // reached triangles in the object: one call at a time, like every other member.
  int nearestVertex(const Point2& p, int triangle, double radius) const;

  // Room for `vertices` more vertices and `triangles` more triangles, so that growing to them
  // moves no array (each inserted vertex adds at most two triangles).
  void reserve(std::size_t vertices, std::size_t triangles);

  // Appends a vertex at plan point p (the caller keeps any per-vertex data in step).
  int addVertex(const Point2& p);

  // Inserts vertex v (added, not yet used) at its location `at` (Face or Edge, as locate()
  // answered for v's point): a face splits into three, an edge into two or four.
  void insert(int v, const Location& at);

  // Splits the edge opposite slot i of triangle t at vertex v, which lies near that edge,
  // when every resulting triangle turns counter-clockwise strictly; answers false and
  // changes nothing otherwise.
  bool splitEdgeIfValid(int t, int i, int v);

  // Lawson flips around vertex v: every edge opposite v that is not constrained, whose
  // quadrilateral is strictly convex and whose opposite vertex lies strictly inside the
  // circle of v's triangle is flipped, and the new edges are checked in turn. Restores the
  // constrained Delaunay property around v when it held before v was inserted.
  void restoreDelaunay(int v);

  // Exact orientation in the turning sense of the triangles (+1: the same way as a triangle,
  // -1: the other way, 0: collinear), of vertices a, b and either vertex c or the caller's
  // plan point p.
  int orientation(int a, int b, int c) const;
  int orientation(int a, int b, const Point2& p) const;
  // Exact orientation of three plan points of the caller, in the caller's own frame.
  static int orientationOf(const Point2& a, const Point2& b, const Point2& c);

  // Directed boundary edges (a, b), the mesh lying to their left, with their triangle and the
  // slot opposite the edge: {a, b, t, i}. O(triangles).
  std::vector<std::array<int, 4>> boundaryEdges() const;

 private:
  // The private members are defined inline in the source: calls among them stay direct and
  // can be inlined in the shared library.
  static std::uint64_t edgeKey(int a, int b);
  bool constrainedEdge(int a, int b) const;
  void stepWalk(PrefetchWalk& walk) const;
  Point2 working(const Point2& p) const { return mirrored_ ? Point2{p[0], -p[1]} : p; }
  int inCircle(int a, int b, int c, int d) const;  // d inside the circle of ccw (a, b, c): +1
  Location test(int t, const Point2& w) const;     // w in working coordinates
  // The location in t of a point whose orientations to t's edges (opposite slots 0..2) are o,
  // none negative.
  static Location classify(int t, const int o[3]);
  void splitFace(int t, int v);
  void splitEdge(int t, int i, int v);
  void flip(int t, int i);
  void replaceNeighbour(int t, int from, int to);
  // The located triangle named as a pure function of the mesh and the point (see above).
  Location canonical(const Location& at);
  // The exact search behind a walk that could not tell (w in working coordinates).
  Location locateExactly(const Point2& w);
  // From vertex o (a corner of a snapshot triangle holding w, so that the segment o-w lies in
  // the mesh's region) along the segment to w; Outside only when the mesh is not as expected.
  Location walkStraight(int o, const Point2& w);
  void snapshotRegion();
  int regionCell(double d, int n) const;  // column or row of offset d (mm) in the snapshot's grid
  int cellOf(const Point2& w) const;  // -1 outside the grid's box

  std::vector<Point2> plan_;  // working coordinates (mirrored when the mesh turns clockwise)
  bool mirrored_ = false;
  // Each triangle's vertices and neighbours side by side: a walk or a flip reads both. 32
  // bytes: two faces to a cache line, none across two.
  struct alignas(32) Face {
    Triangle v;
    Triangle n;
  };
  std::vector<Face> faces_;
  std::vector<int> incident_;
  std::unordered_set<std::uint64_t> constrained_;

  // Hint grid over the initial plan box (origin, extent, cell side, mm), rebuilt finer as the
  // mesh grows: a triangle at or near each cell, -1 for none known.
  void buildGrid();
  double gx0_ = 0, gy0_ = 0, gw_ = 0, gh_ = 0, cell_ = 1, cellInverse_ = 1;
  int nx_ = 0, ny_ = 0;
  int gridTriangles_ = 0;  // triangles when the grid was built
  std::vector<int> hint_;

  // The region's snapshot for exact searches: its triangles' corners, listed in the cells of
  // the hint grid's box their plan boxes cover (cell c lists regionEntry_[regionStart_[c] ..
  // regionStart_[c + 1])), on a grid of its own side and size.
  bool regionStale_ = true;
  double rcell_ = 1;
  int rnx_ = 0, rny_ = 0;
  std::vector<Triangle> region_;
  std::vector<int> regionStart_, regionEntry_;
  std::vector<int> around_;  // work list of canonical
  std::vector<int> stack_;  // work stack of restoreDelaunay
  mutable std::vector<int> seen_;  // triangles reached by nearestVertex
};
