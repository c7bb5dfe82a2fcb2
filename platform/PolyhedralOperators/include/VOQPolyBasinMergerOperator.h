#pragma once
// VOQPolyBasinMergerOperator: merges the basins of an unmerged watershed segmentation whose
// spill depth is below a depth threshold, by fill and spill (the depression hierarchy of
// Barnes, Callaghan and Wickert 2020, cut at a depth; RichDEM as reference).
//
// Creation: CreateInstance(mesh, unmerged) copies the unmerged segmentation (as the
// segmentation operator made it on that mesh); null for a null mesh, data whose vertex
// basins do not match the mesh's vertex count, or when the fault point
// "VOQPolyBasinMergerOperator::CreateInstance" is armed. The mesh is not kept. Deleted by
// its creator. SetCallback: optional progress and interruption (a counted reference), one
// step of two sub-steps per Run.
//
// Run(data, t) -> status: `data` (whatever it held; an empty record is fine) is overwritten
// by the merge of the kept copy at depth threshold t (millimetres), so that Run(t2) after
// Run(t1) equals a fresh Run(t2):
//   1. The passes (between basins and to the outside; infinite levels skipped) are taken in
//      ascending (level, pass vertex, lower id, higher id), the outside counting as id 0.
//      Union-find over the basins and the outside; each group knows its lowest sink (its
//      lowest basin id), the root of its spill tree (its basin that has not spilled) and
//      whether it is closed.
//   2. A pass joining two different groups is the spill of each side not yet closed. The
//      spill depth of a side is the level minus the z of its lowest sink. A side whose spill
//      depth is strictly below t merges into the other side; a side whose spill depth is not
//      below t is closed (the pass is its closing pass). When both sides merge, the side with
//      the higher lowest sink spills into the other. The outside never merges; a group whose
//      pass leads to the outside is closed by it.
//   3. Each final group is one merged basin, numbered 1..K' in ascending lowest sink: sink =
//      its lowest sink; outlet and depth = the closing pass's vertex and level minus the
//      sink's z (a group never closed: its highest vertex, and that vertex's z minus the
//      sink's z); triangles = the union of its basins' triangles, ascending; area, relief,
//      highest vertex from its basins; perimeter = the sum of its basins' perimeters minus
//      twice the edges they share; colour of its lowest basin. Passes between merged basins
//      and to the outside are the lowest of their basins'; sinks: the merged sinks; merges:
//      every unmerged basin -> VOQPolyWatershedMerge_t (its merged basin, and, for a basin
//      that spilled, the basin and pass edge it spilled over); vertex and triangle basins
//      renumbered to merged ids.
//   t = 0 merges nothing (the basins come back as they were, merges filled); a basin whose
//   spill depth equals t stays.
// Results: S_OK; E_INVALIDARG for t negative or NaN; E_FAIL when the fault point
// "VOQPolyBasinMergerOperator::Run" is armed; S_FALSE when interrupted. On any result but
// S_OK `data` is left as it was.
//
// The merge forest: ComputeForest(t) answers, per unmerged basin id (index 0 unused), the
// spill that basin made as the root of its group (VOQPolyWatershedMerge_t; `into` 0: it did
// not spill). Following `into` from any basin ends at the root of its merged basin, where its
// water gathers: the basin of the merged sink, except for a group that the outside closed and
// that then received the spill of a basin lower than its own (the water of that lower basin
// still leaves through the root). Every basin spills at most once and the chains have no
// cycle: a link leads into a group that the spilling group was not part of.
// The path and contributor extenders follow it; it is computed from the kept copy, at any
// t, without changing the operator.
//
// Cost: sorting the P passes once at creation, O(P log P); each Run or ComputeForest then
// O(P a(K) + T) with the unmerged data's T triangles; the operator holds the copy of the
// data (4 bytes per vertex and per triangle, about 70 per basin and 60 per pass) and 32
// bytes per pass in merge order.
#include <array>
#include <vector>

#include "VOQPolyOperatorCallbackHolder.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQTypes.h"

class VOQIPolyMesh;
class VOQPolyOperatorProgress;

class VOQPolyBasinMergerOperator : public VOQPolyOperatorCallbackHolder {
 public:
  static VOQPolyBasinMergerOperator* CreateInstance(const VOQIPolyMesh* mesh,
                                                    const VOQPolyWatershedSegmentationData_t& unmerged);
  virtual ~VOQPolyBasinMergerOperator();
  VOQPolyBasinMergerOperator(const VOQPolyBasinMergerOperator&) = delete;
  VOQPolyBasinMergerOperator& operator=(const VOQPolyBasinMergerOperator&) = delete;

  HRESULT Run(VOQPolyWatershedSegmentationData_t& data, double threshold);

  // The spill forest at t (see above); empty for t negative or NaN.
  std::vector<VOQPolyWatershedMerge_t> ComputeForest(double threshold) const;

 private:
  // What the merge reads of an unmerged basin (its triangles come from the triangle basins).
  struct Basin {
    int sinkVertex = 0;
    double sinkZ = 0.0;
    std::array<unsigned char, 3> color{0, 0, 0};
    int highestVertex = 0;
    double highestZ = 0.0;
    double area = 0.0;
    double perimeter = 0.0;
  };
  // A pass between two basins (a < b), or to the outside (a = 0).
  struct Pass {
    int a;
    int b;
    VOQPolyWatershedPass_t pass;
  };
  // A pass in merge order, its sort keys beside it.
  struct OrderedPass {
    double level;
    int vertex;
    int a;
    int b;
    const VOQPolyWatershedPass_t* pass;
  };
  explicit VOQPolyBasinMergerOperator(const VOQPolyWatershedSegmentationData_t& unmerged);
  // Steps 1 and 2: per basin, the lowest basin of its group; per lowest basin, its group's
  // closing pass (null: never closed); the forest. False when interrupted.
  bool Merge(double threshold, VOQPolyOperatorProgress* progress, std::vector<int>& group,
             std::vector<const VOQPolyWatershedPass_t*>& closing, std::vector<VOQPolyWatershedMerge_t>& forest) const;

  // The unmerged segmentation, copied: basins by id (index 0 unused), passes between basins
  // in ascending pair, passes to the outside in ascending id, and the labels.
  std::vector<Basin> basins_;
  std::vector<Pass> passes_;
  std::vector<Pass> outside_;
  VOQLargeVector<int> vertexBasins_;
  VOQLargeVector<int> triangleBasins_;
  std::vector<OrderedPass> order_;
  int nbBasins_ = 0;
};
