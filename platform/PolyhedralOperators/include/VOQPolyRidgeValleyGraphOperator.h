#pragma once
// VOQPolyRidgeValleyGraphOperator: joins the ridge and valley edges of a TIN
// (VOQPolyRidgeValleyOperator) into lines, and extends their free ends up the steepest ascent
// (ridges) or down the steepest descent (valleys), into a VOQPolyRidgeValleyGraph.
//
// Creation: CreateInstanceNew(ridgeValley, mesh, tolerance) -> owning pointer, or null when
// either is null (or the fault point "VOQPolyRidgeValleyGraphOperator::CreateInstanceNew" is
// armed). The ridge-valley operator is borrowed and must have run (on `mesh`) before Run; the
// mesh is held by a counted reference. SetCallback: optional progress and interruption, one
// step of two sub-steps per Run.
// Run(options) -> status, the graph replaced:
//   - for each kind asked (options.lineKinds: 0 ridges, 1 valleys; other values ignored; a
//     kind not asked gets no line), the lines: maximal chains of edges of that kind through
//     vertices where exactly two of them meet; a chain ends at a vertex where one (a tip) or
//     three or more (a junction) meet; edges all of whose vertices have two form closed lines.
//     A line runs from the end whose edge has the lower (first, second) vertex pair; a closed
//     line from its lowest edge, from that edge's lower vertex;
//   - with options.extension, each tip extends, one mesh edge at a time, to the neighbour of
//     steepest ascent (ridges: greatest rise per plan length, above the tip) or descent
//     (valleys: greatest drop), ties to the lower number, while the step's slope (rise or drop
//     per plan length) is at least options.minimumSlope (when minimumSlopeFlag) and the
//     extension's 3-D length stays within options.maximumLength (when maximumLengthFlag), and
//     until no vertex is higher (lower) or the next one is already on the line; extension
//     edges come first (towards the tip) at a line's start and last at its end;
//   - the lines in ascending pair of their first chain edge; each edge carries its line's
//     class counts (VOQPolyRidgeValleyGraph).
//   options.flagA, valueA and valueB are kept for the host's record and not read.
//   S_OK; E_FAIL when the ridge-valley operator has not run or ran on another state of the
//   mesh, or the fault point "VOQPolyRidgeValleyGraphOperator::Run" is armed; S_FALSE when
//   interrupted. On any result but S_OK the graph is left as it was.
// GetGraph(graph) -> S_OK and a copy of the graph (sharing its lines); E_FAIL before a
// successful Run.
// Cost: O(E log E) for the E ridge and valley edges, plus O(s) per extension step over a
// vertex of s triangles.
#include <cfloat>
#include <memory>
#include <set>

#include "VOQPolyMeshReference.h"
#include "VOQPolyOperatorCallbackHolder.h"
#include "VOQPolyRidgeValleyGraph.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQPolyRidgeValleyOperator;

class VOQPolyRidgeValleyGraphOperator : public VOQPolyOperatorCallbackHolder {
 public:
  struct Options {
    std::set<int> lineKinds;
    bool flagA = false;
    double valueA = 0.0;
    bool maximumLengthFlag = false;
    double maximumLength = DBL_MAX;  // millimetres
    double valueB = DBL_MAX;
    bool minimumSlopeFlag = false;
    double minimumSlope = 0.0;  // rise (drop) per plan length
    bool extension = false;
  };

  static std::unique_ptr<VOQPolyRidgeValleyGraphOperator> CreateInstanceNew(const VOQPolyRidgeValleyOperator* ridgeValley,
                                                                           const VOQIPolyMesh* mesh,
                                                                           const VOQTolerance& tolerance);
  virtual ~VOQPolyRidgeValleyGraphOperator();
  VOQPolyRidgeValleyGraphOperator(const VOQPolyRidgeValleyGraphOperator&) = delete;
  VOQPolyRidgeValleyGraphOperator& operator=(const VOQPolyRidgeValleyGraphOperator&) = delete;

  HRESULT Run(const Options& options);
  HRESULT GetGraph(VOQPolyRidgeValleyGraph& graph) const;

 private:
  VOQPolyRidgeValleyGraphOperator(const VOQPolyRidgeValleyOperator* ridgeValley, const VOQIPolyMesh* mesh,
                                  const VOQTolerance& tolerance);
  const VOQPolyRidgeValleyOperator* ridgeValley_;
  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  VOQPolyRidgeValleyGraph graph_;
  bool ran_ = false;
};
