#pragma once
// Which working zone holds each sample of a terrain surface: the first zone, in zone order,
// whose closed body holds the point inside or on its boundary, exactly as
// VOQCivilTopoServices::PointInBody answers it (Inside or Boundary; Outside and Undetermined
// hold nothing), found through a plan index instead of asking every zone.
//
// Index, built once from the zone bodies:
//   - each zone's box (the vertices of its closed shells) widened by the body's boundary
//     resolution (PointInBody's: 1e-9 of the box's diagonal, at least 1e-9 mm) and a rounding
//     allowance, in a packed tree of boxes over x and y; a point is tested only against the
//     zones whose boxes hold it;
//   - a prism zone (every vertex of its closed shells at one of two heights, every other
//     triangle vertical: a zone drawn in plan and extruded, as the host makes them) is
//     decided in plan: the parity of a ray's crossings with the outline of its top caps,
//     through an index of the outline's edges by horizontal bands, and the distances to
//     those edges for the boundary;
//   - a point whose distance to a prism's boundary is within a rounding allowance of the
//     resolution, and every point in the box of a zone that is no prism, is handed to
//     PointInBody, so that every answer is PointInBody's;
//   - a zone whose body bounds no solid (no closed shell, open, non-manifold) holds nothing,
//     as PointInBody's Undetermined answer means.
// Null zones are skipped (they hold nothing); zone numbers are positions in the list given.
//
// Errors: none; a vertex that is not finite makes its zone hold nothing (PointInBody's
// Undetermined). Borrowed bodies must outlive the classifier and keep their topology.
// Cost: O(T + Z log Z + E) to build for Z zones of T triangles and E outline edges; a
// classification O(log Z + k) for the k boxes that hold the point, plus, per prism, the edges
// of the point's band (a few for a hand-drawn or smooth outline). Memory O(T) while building,
// O(Z + E) kept. Runs on the caller's thread: PointInBody keeps its index on the body.
#include <array>
#include <cstdint>
#include <vector>

class VOQBody;

class VOQSttZoneClassifier {
 public:
  explicit VOQSttZoneClassifier(const std::vector<VOQBody*>& zones);

  // The position in the zone list of the first zone holding (x, y, z), -1 when none does.
  int Classify(double x, double y, double z) const;

  std::size_t GetNbPrisms() const;

 private:
  struct Zone {
    VOQBody* body = nullptr;
    int position = 0;
    std::array<double, 3> lo{}, hi{};  // box of the closed shells, widened by `reach`
    double resolution = 0.0;           // PointInBody's boundary tolerance, mm
    double reach = 0.0;                // resolution plus the rounding allowance
    double slop = 0.0;                 // the rounding allowance
    bool prism = false;
    double bottom = 0.0, top = 0.0;    // heights of a prism
    // Outline edges of a prism (x0, y0, x1, y1), and the edges of each band, from bandFirst[b]
    // to bandFirst[b + 1] in bandEdges.
    std::vector<std::array<double, 4>> edges;
    double bandY = 0.0, bandHeight = 1.0;
    std::vector<std::uint32_t> bandFirst, bandEdges;
  };
  // A node of the box tree: the box of its zones, their range in order_, its children (none
  // for a leaf).
  struct Node {
    double lo[2], hi[2];
    std::uint32_t begin, end;
    std::uint32_t left, right;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  static bool MakeZone(VOQBody* body, int position, Zone& zone);
  // 1 held, 0 not held, -1 too close to the boundary's tolerance to tell in plan.
  static int HoldsInPlan(const Zone& zone, double x, double y, double z);
  bool Holds(const Zone& zone, double x, double y, double z) const;
  std::uint32_t Build(std::uint32_t begin, std::uint32_t end, int depth);

  std::vector<Zone> zones_;
  std::vector<std::uint32_t> order_;  // zone indices, leaves in tree order
  std::vector<Node> nodes_;
};
