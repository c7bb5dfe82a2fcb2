#pragma once
// A set of basins of a watershed feature: the basin segmentation of the terrain mesh as the
// polyhedral operators compute it, the display record of each basin shown in the result body,
// the bounds of the basins' depths, the mesh the segmentation refers to and the result body
// that shows it. The feature keeps two: the working set (merged and shown) and the unmerged
// set (the segmentation as computed).
//
// Bounds (ComputeBounds): over the basins of the segmentation, minimum and second minimum
// depth (+infinity for none), maximum depth and maximum further figure (the basins' relief;
// never below 0).
//
// Copies (construction and assignment) copy the segmentation deeply, the bounds, the body and
// the records; each copied record points at the copy's own basin record of the same id, so a
// copy outlives its source (a record whose basin is not in the source's segmentation is copied
// as it is). The copy takes its own reference on the mesh.
//
// Cost: a copy is linear in the segmentation's size, plus O(R log K) for R records of K basins.
#include <cstdint>
#include <vector>

#include "VOQCldBody.h"
#include "VOQCldPolygon.h"
#include "VOQIPolyMesh.h"
#include "VOQLandShaperExport.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQTrnWatershedFtrBasin.h"
#include "VOQTypes.h"

class ExportedByVOQLandShaper VOQTrnWatershedFtrSetOfBasins {
 public:
  using Records = std::vector<VOQTrnWatershedFtrBasin>;

  VOQTrnWatershedFtrSetOfBasins();
  VOQTrnWatershedFtrSetOfBasins(const VOQTrnWatershedFtrSetOfBasins& source);
  VOQTrnWatershedFtrSetOfBasins& operator=(const VOQTrnWatershedFtrSetOfBasins& source);
  // Releases the mesh reference and forgets the body.
  ~VOQTrnWatershedFtrSetOfBasins();

  // The first record whose polygon is `polygon`: S_OK with `found` on it; E_FAIL with `found`
  // at the end of the records.
  HRESULT GetFtrBasin(VOQCldPolygon* polygon, Records::iterator& found);
  // Depth, perimeter and area of the basin of the first record of `polygon`, and its
  // longest-path length: S_OK; E_FAIL (outputs untouched) when no record has the polygon.
  HRESULT GetGeoAttr(const VOQCldPolygon* polygon, double& depth, double& perimeter, double& area,
                     double& longestPathLength) const;

  // Resets the four bounds and computes them over the basins in ascending id.
  void ComputeBounds();

  // The ids of the segmentation's basins, ascending; empty for an empty segmentation.
  static std::vector<std::int32_t> GetBasinIds(const VOQPolyWatershedSegmentationData_t& data);

  // The mesh the segmentation refers to (not counted for the caller), and SetMesh, which takes
  // over the caller's reference (null releases the one held).
  VOQIPolyMesh* GetMesh() const { return mesh_; }
  void SetMesh(VOQIPolyMesh* mesh);

  // One per displayed basin, in ascending basin id (the basin display fills them).
  Records records;
  VOQPolyWatershedSegmentationData_t segmentationData;
  double minimumDepth;
  double maximumDepth;
  double secondMinimumDepth;
  double maximumFurtherFigure;
  // The feature's result body; not owned.
  VOQCldBody* body = nullptr;

 private:
  // Copies everything of `source` but the mesh, repointing the records at this set's data.
  void CopyFrom(const VOQTrnWatershedFtrSetOfBasins& source);
  VOQIPolyMesh* mesh_ = nullptr;  // one reference owned
};
