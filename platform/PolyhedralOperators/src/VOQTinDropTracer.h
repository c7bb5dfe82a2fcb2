#pragma once
// The path of a drop of water down a TIN by exact steepest descent (the drop path operator
// and the catchment operators trace with it), on a flow model built with its stars.
//
// The drop runs:
//   - inside a sloped face, straight along the face's steepest descent to where it leaves the
//     face (an edge, or a corner within the resolution);
//   - across an edge into the next face when that face descends away from the edge;
//     otherwise (both faces descend onto the edge, the next one is horizontal or vertical, or
//     the edge is on the boundary) along the edge, a channel, to its lower end (the lower-key
//     end of a horizontal edge);
//   - from a vertex, along the steepest of its descending face wedges (a face whose descent
//     points strictly into its corner at the vertex) and downhill edges (slope: drop per plan
//     length), ties to an edge before a face, then to the lower number; from a vertex with
//     neither (a flat or a sink) along the flow model's successor: flats follow the model's
//     keys, and the drop ends at a sink;
//   - from a point of a horizontal or vertical face, to the face's lowest-key vertex.
// z never increases along the path: each point takes the terrain's z there, and no more than
// the z of the point before.
// Trace(q, t, tolerance, path): q (its plan position; z is taken from the terrain) in triangle
// t; a point within the resolution of a corner starts at that vertex, within it of an edge on
// that edge. E_INVALIDARG, path untouched, for an unused triangle or q not finite or farther
// than the tolerance (in plan) from triangle t; E_FAIL when the path would pass 4 (V + T)
// segments (a flow that cannot settle). The path is replaced; a drop at a sink has no segment.
// Cost: O(T) to set up (24 bytes per triangle), then O(segments x star size) per drop.
#include <memory>
#include <vector>

#include "VOQMathPoint.h"
#include "VOQPolyDropSegment.h"
#include "VOQTinFaceSlope.h"
#include "VOQTinFlowModel.h"
#include "VOQTypes.h"

class VOQTinDropTracer {
 public:
  VOQTinDropTracer(std::shared_ptr<const VOQTinFlowModel> model, double resolution);

  HRESULT Trace(const VOQMathPoint& q, int triangle, double tolerance, VOQPolyDropPath& path) const;
  // The drop from vertex v (used), as Trace from that vertex.
  HRESULT TraceFromVertex(int v, VOQPolyDropPath& path) const;
  // The lowest-numbered triangle that has the edge (a, b), or 0.
  int EdgeTriangle(int a, int b) const;
  const VOQTinFlowModel& GetModel() const { return *model_; }
  const std::shared_ptr<const VOQTinFlowModel>& GetSharedModel() const { return model_; }
  double GetResolution() const { return resolution_; }

 private:
  struct Plan {
    double x, y;
  };
  // Where the drop is: inside face t (or on its boundary, arriving), on edge k of face t
  // having come through face t, or at vertex v.
  struct State {
    enum Kind { Face, Edge, Vertex, Done } kind = Done;
    int t = 0, k = 0, v = 0;
    Plan p{0.0, 0.0};
    double z = 0.0;
    std::shared_ptr<const VOQPolyMeshElement> element;
  };
  class Walk;
  HRESULT Run(State start, VOQPolyDropPath& path) const;

  std::shared_ptr<const VOQTinFlowModel> model_;
  double resolution_;
  std::vector<VOQTinFaceSlope> faces_;  // index: triangle number
};
