#pragma once
// The water-drop engine of a watershed feature: lets drops of water run down the feature's
// terrain and answers the longest flow path of a basin.
//
// A drop falls along a vertical line onto the terrain mesh (VOQPolyRayMeshIntersector), runs
// down by steepest descent from the point hit to a sink (VOQPolyDropPathOnTerrainOperator),
// and, with a path extender (VOQPolyWatershedPathExtender), runs on across the basins that the
// feature's depth threshold fills. Each drop becomes one polyline of the result body, its
// points mapped by the inverse of the part's placement, named after "Type.Waterdrop" with its
// point count, coloured, and carrying a watershed attribute of type Waterdrop.
//
// Ownership: a counted object of the object model (allocated with its allocator), one
// reference for its creator, the feature, which keeps it. The engine owns its operators and
// takes over the creator's reference on the terrain mesh; it borrows the factory and the
// feature's merger, sets of basins and result body. The feature renews the engine whenever
// its kept merger changes, before it deletes the merger. The segmentation operator handed to
// Init serves only while Init runs. No lock: the host thread of the feature.
#include <cstdint>
#include <memory>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQCldScan.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIPolyMesh.h"
#include "VOQITrnWatershed.h"
#include "VOQList.h"
#include "VOQMathLine.h"
#include "VOQMathTransformation.h"
#include "VOQPolyDropSegment.h"
#include "VOQTolerance.h"
#include "VOQTrnPolyPtr.h"

class VOQPolyBasinMergerOperator;
class VOQPolyDropPathOnTerrainOperator;
class VOQPolyLongestPathInBasinOper;
class VOQPolyRayMeshIntersector;
class VOQPolyWatershedPathExtender;
class VOQPolyWatershedSegmentationOperator;
class VOQTrnWatershedFtrCallBack;
class VOQTrnWatershedFtrSetOfBasins;

class VOQTrnWatershedWaterDrop : public VOQBaseUnknown {
 public:
  // The engine takes over the caller's reference on `terrainMesh` (the caller may go on using
  // the pointer while the engine lives); the tolerance is copied, the factory borrowed. The
  // inverse of the part's placement (VOQCldGenServices::GetPartTransformation) is taken now.
  VOQTrnWatershedWaterDrop(VOQIPolyMesh*& terrainMesh, const VOQTolerance& tolerance, VOQGeoFactoryProtected*& factory);
  ~VOQTrnWatershedWaterDrop() override;

  // Sets the engine up on the feature's sets of basins: the drop-path operator on the working
  // set's mesh and the unmerged sinks, the path extender with the segmentation operator and
  // the merger (each the feature's when null; none without both), then the longest-path
  // operator (InitLongestPath). Without an unmerged set the feature's segmentation is
  // computed first, and, when the feature has a result body, its basins are merged and shown
  // there (CreateSegmentation), which renews the feature's engine: S_OK then at once, this
  // engine used no further. S_OK also when the drop-path operator cannot be prepared or the
  // extender cannot be made (drops then run without extension, no longest path).
  // E_UNEXPECTED (reported) without feature, terrain mesh, terrain, sets or drop-path
  // operator; E_FAIL when InitLongestPath fails.
  HRESULT Init(VOQPolyWatershedSegmentationOperator* segmentation, VOQPolyBasinMergerOperator* merger,
               const VOQITrnWatershed_var& feature, VOQTrnWatershedFtrCallBack* callback);
  // (Re)makes the longest-path operator on the working set `working` (the depth threshold
  // reaches the extender first, once per engine). E_FAIL before Init made the drop-path
  // operator; E_UNEXPECTED (reported) without feature, working set or operator; the code of
  // GetDepthThreshold (reported) when it fails.
  HRESULT InitLongestPath(VOQPolyWatershedSegmentationOperator* segmentation, VOQTrnWatershedFtrSetOfBasins* working,
                          const VOQITrnWatershed_var& feature, VOQTrnWatershedFtrCallBack* callback);

  // One drop per (x, y, z) triple of `points` (z not read), along the vertical line through
  // the terrain mesh's box, in batch (DropWater with the batch flag). For each successful drop
  // the last colour and the last scan (null for a drop that missed the terrain) are appended
  // to `colours` and `scans`, which are not emptied first; a failing drop is reported and
  // skipped. S_FALSE, nothing dropped, when the number of values is no multiple of 3; S_OK
  // otherwise.
  HRESULT DropFromStartPoints(VOQRawColldouble points, unsigned char red, unsigned char green, unsigned char blue,
                              const VOQITrnWatershed_var& feature, VOQCldBody* body, std::vector<VOQCldScan*>& scans,
                              std::vector<std::uint32_t>& colours);
  // One drop along `line`: the last colour := (red, green, blue, 255), the last scan := the
  // drop's scan, listed in `body`. S_OK with no scan when the line misses the terrain or the
  // hit cannot be projected on its triangle. Outside a batch (batch 0) the scan's
  // representation takes the colour and inheritance modes 2, 0x10, 0x40, 0x1004.
  // E_UNEXPECTED (reported) without feature, terrain mesh, drop-path operator, factory or body,
  // or when the scan or its attributes cannot be made; E_FAIL when the scan refuses its
  // watershed attribute; the operators' codes (reported) when they fail. After a failure the
  // last scan is null (a scan already made stays in the body).
  HRESULT DropWater(const VOQMathLine& line, unsigned char red, unsigned char green, unsigned char blue,
                    unsigned char batch, const VOQITrnWatershed_var& feature, VOQCldBody* body);
  // The first triangle of the drop mesh (the terrain mesh without one) that the ray from the
  // line's origin along its direction meets, and the point hit (also the last point): 0.
  // 1 when it meets none; the intersector's failure code; E_FAIL before the engine is set up.
  int ProjectOnTerrain(const VOQMathLine& line, int& triangle, double point[3]);
  // The longest flow path of the basin whose sink is `basinVertex`: the longest-path
  // operator's status; E_FAIL without one.
  HRESULT GetLongestPath(int basinVertex, VOQPolyDropPath& path);

  VOQCldScan* GetLastScan() const { return lastScan_; }
  void GetLastPoint(double point[3]) const;
  // Red in the lowest byte, then green, blue, and 255; (0, 100, 161, 255) before any drop.
  std::uint32_t GetLastColor() const;

 private:
  VOQTrnPolyPtr<VOQIPolyMesh> terrainMesh_;
  VOQIPolyMesh* dropMesh_ = nullptr;  // borrowed from the drop-path operator
  VOQTolerance tolerance_;
  std::unique_ptr<VOQPolyWatershedPathExtender> pathExtender_;
  std::unique_ptr<VOQPolyDropPathOnTerrainOperator> dropPath_;
  std::unique_ptr<VOQPolyLongestPathInBasinOper> longestPath_;
  VOQGeoFactoryProtected* factory_;
  VOQCldScan* lastScan_ = nullptr;  // belongs to the body
  double lastPoint_[3] = {0.0, 0.0, 0.0};
  std::unique_ptr<VOQPolyRayMeshIntersector> rayIntersector_;
  VOQTrnPolyPtr<VOQIPolyMeshTriangleIterator> triangles_;
  VOQMathTransformation inversePlacement_;
  unsigned char lastColor_[4] = {0, 100, 161, 255};
  bool thresholdSet_ = false;
};
