#pragma once
// VOQSttTerrainSurface: the terrain-surface operator of the geometric modeler. It turns the
// points of cloud cells into a terrain surface (a TIN) that stays within a tolerance of every
// sample, finer inside working zones, and makes it a polyhedral body of the factory.
//
// Inputs (copied or held for the operator's life; the cells and bodies are borrowed):
//   - the cells: their active points are the samples (millimetres); inactive points are
//     left out. Point number i of cell k is sample (k, i).
//   - the working zones: closed bodies (VOQCivilTopoServices::PointInBody) with one tolerance
//     each, paired by position (zone k has tolerance k). A null zone is skipped with its
//     tolerance. Lists of different lengths, or a zone tolerance that is not finite or <= 0,
//     refuse the run.
// Options:
//   SetParameters(tolerance)         the surface tolerance, millimetres, finite and > 0.
//   SetSurfaceDensity(detail, mode)  the surface detail, 10 to 5000 (1000 by default): the
//                                    vertex budget is ceil(n * detail / 5000) for n usable
//                                    samples (5000 lets every sample be a vertex). `mode` is
//                                    kept; the stand-in has one density law.
//   ImposedDirection(d)              the surface is built in the plane normal to d (non-zero);
//                                    without it, in the least-squares plane of the samples,
//                                    its normal turned towards +z (for a vertical plane,
//                                    towards +y, then +x).
//   SetDeformSurfaceToMesh(a, b, c)  kept; the surface always passes through its vertices,
//                                    which are input samples.
//   ForceOutSideWorkingZones(on)     samples outside every zone are kept, with the surface
//                                    tolerance, when there are no zones or `on` is non-zero;
//                                    otherwise they are left out.
//   ImposedPoints(k, indices, weights)  point numbers of cell k (1-based, in cell order)
//                                    that must be vertices (survey points), with one weight
//                                    each (a length > 0: the tolerance the point is held to;
//                                    as a vertex it has no error). A second call for the same
//                                    cell replaces the first. Indices outside the cell, an
//                                    inactive point, or lists of different lengths refuse
//                                    the run. An imposed point is kept even outside the
//                                    zones.
//   SetCallback(progress)            progress and interruption (may be null).
//   SetThreads(n)                    threads of the run, the caller's included (0, the default:
//                                    as many as the kernel takes, VOQGreedyTinBuilder::Threads):
//                                    the gathering of the points without zones and the
//                                    kernel's loops. The result does not depend on it.
// Run():
//   1. Each sample takes the tolerance of the first zone that contains it (inside or on the
//      boundary, as VOQCivilTopoServices::PointInBody tells; VOQSttZoneClassifier finds it
//      through a plan index); outside every zone, the rule of ForceOutSideWorkingZones
//      applies.
//   2. The samples are projected to the working plane (u, v) and their heights taken along
//      its normal w; tolerances are measured along w.
//   3. Greedy insertion on a 2-D Delaunay triangulation (VOQGreedyTinBuilder, CGAL exact
//      predicates): starting from the hull corners and the imposed points, the sample with the
//      largest error relative to its tolerance is inserted until every sample is within its
//      tolerance or the vertex budget is spent. Samples at the same plane position as an
//      earlier one (the first kept) are left out.
//   3a. Footprint: when every input cell with points is a triangle mesh (VOQCldPolygon with
//      an active triangle), the surface covers the plan footprint of the meshes (the union of
//      their active triangles in the working plane) and no more: the kernel takes its outline
//      (VOQSttFootprint) as fixed edges, so its outline follows the meshes' boundary edges
//      (straight runs kept straight), and no triangle lies over a void or a gap between the
//      meshes. Points of no triangle (or whose every triangle lost a corner to the zones) lie
//      off the footprint and are left out, survey points among them. Clouds, or meshes whose
//      outlines cross each other, keep the convex hull.
//   4. The result: a new polyhedral body in the factory, with the kept samples as vertices
//      (their input positions) and one open shell of the triangles, oriented with normals
//      along +w; reported to the topological data as "VOQSttTerrainSurface".
// Results: GetBody (null before a successful run; the body belongs to the factory),
//   GetNbSamples (usable samples), GetMaxError (largest |height - surface| over them,
//   millimetres along w), GetMaxRelativeError, GetNbSamplesAboveTolerance, IsConverged
//   (false when the budget stopped the insertion first).
// Errors: a VOQError (its message says which input was wrong) for fewer than three usable
//   samples (all collinear included), a missing or invalid tolerance, invalid zones or
//   imposed points, no factory, a failed body creation, and an interruption through the
//   progress object; the factory then holds no body of the run, nor when memory runs out (tests
//   run out of it with the fault point "VOQSttTerrainSurface::MakeBody", which throws
//   std::bad_alloc once the body has its vertices). A second Run is refused.
// Cost: O(n) to gather, classify (VOQSttZoneClassifier: O(log Z) per sample for Z zones,
//   plus the few outline edges near it) and project the samples, then the kernel's
//   O(n log m) for m vertices (a grid, seen in the plane, takes the kernel's lattice path),
//   then the body's O(m) open shell (VOQBody::AddShell's closedness test); up to about 230
//   bytes per sample at the peak, the
//   input cell included (about 150 for a grid). Without zones the points are gathered on the
//   run's threads (reading a cell is const); zones are classified on the caller's thread.
//   Progress: gathering takes the first 10 %, the kernel the rest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "VOQBody.h"
#include "VOQCldCell.h"
#include "VOQGreedyTinBuilder.h"
#include "VOQList.h"
#include "VOQMathVector.h"
#include "VOQZEKVirtual.h"

class VOQCldUniCell;
class VOQGeoFactory;
class VOQSttFootprint;
class VOQSttZoneClassifier;
class VOQThreadPool;
class VOQTopData;
class VOQZEKProgressBar;

class VOQSttTerrainSurface : public VOQZEKVirtual {
 public:
  VOQSttTerrainSurface(VOQGeoFactory* factory, VOQTopData* topData, const VOQListPtrVOQCldCell& cells,
                       const VOQListPtrVOQBody& zones, const VOQRawColldouble& zoneTolerances);
  ~VOQSttTerrainSurface() override;
  VOQSttTerrainSurface(const VOQSttTerrainSurface&) = delete;
  VOQSttTerrainSurface& operator=(const VOQSttTerrainSurface&) = delete;
  const char* GetMetaClass() const override { return "VOQSttTerrainSurface"; }

  void SetCallback(VOQZEKProgressBar* progress);
  void SetParameters(double tolerance);
  void SetSurfaceDensity(int detail, int mode);
  void ImposedDirection(const VOQMathVector& direction);
  void SetDeformSurfaceToMesh(int deform, int keepBorder, int keepPoints);
  void ForceOutSideWorkingZones(unsigned char on);
  void ImposedPoints(int cell, const VOQRawCollint& indices, const VOQRawColldouble& weights);
  void SetThreads(std::size_t threads) { threads_ = threads; }

  void Run();
  VOQBody* GetBody() const { return body_; }

  int GetNbSamples() const { return nbSamples_; }
  double GetMaxError() const { return maxError_; }
  double GetMaxRelativeError() const { return maxRelativeError_; }
  int GetNbSamplesAboveTolerance() const { return nbAbove_; }
  bool IsConverged() const { return converged_; }
  // The surface covers the footprint of the input meshes (false: the convex hull of the
  // samples, for clouds, or meshes whose outlines cross).
  bool IsOnFootprint() const { return onFootprint_; }
  // Options as set (for the host's journal and tests).
  int GetSurfaceDetail() const { return detail_; }
  bool HasImposedDirection() const { return hasDirection_; }
  const VOQMathVector& GetImposedDirection() const { return direction_; }
  unsigned char GetForceOutsideWorkingZones() const { return outside_; }

 private:
  struct Samples;
  struct Frame;
  // The phases of Run, in order.
  void CheckInputs();
  void GatherSamples(Samples& samples);
  void GatherAll(std::size_t cell, Samples& samples, VOQThreadPool& pool);
  void GatherByZone(std::size_t cell, Samples& samples, const VOQSttZoneClassifier& zones);
  Frame WorkingFrame(const Samples& samples) const;
  void ProjectToFrame(Samples& samples, const Frame& frame) const;
  VOQGreedyTinBuilder::Result BuildTin(const Samples& samples) const;
  void KeepFootprintSamples(Samples& samples, VOQSttFootprint& footprint) const;
  void MakeBody(const Samples& samples, const VOQGreedyTinBuilder::Result& tin);
  // The tolerance of the first zone that holds the point (inside or on its boundary); -1
  // outside every zone.
  double ZoneTolerance(const VOQSttZoneClassifier& zones, const double xyz[3]) const;
  bool HasZones() const;
  std::vector<std::uint8_t> SurveyFlags(std::size_t cell, int count) const;
  // Refuses the run ("interrupted") when the progress object asks to stop.
  void Report(double fraction) const;
  std::size_t Threads() const;

  struct Imposed {
    std::vector<int> indices;
    std::vector<double> weights;
  };
  VOQGeoFactory* factory_;
  VOQTopData* topData_;
  std::vector<VOQCldUniCell*> cells_;  // borrowed; null for a cell without points
  std::vector<VOQBody*> zones_;        // borrowed
  std::vector<double> zoneTolerances_;
  bool zoneListsPaired_;
  VOQZEKProgressBar* progress_ = nullptr;  // counted
  double tolerance_ = 0.0;
  int detail_ = 1000;
  int densityMode_ = 1;
  bool hasDirection_ = false;
  VOQMathVector direction_;
  int deform_[3] = {0, 0, 0};
  unsigned char outside_ = 0;
  std::vector<Imposed> imposed_;  // one per cell
  std::size_t threads_ = 0;
  bool ran_ = false;

  VOQBody* body_ = nullptr;
  int nbSamples_ = 0;
  double maxError_ = 0.0;
  double maxRelativeError_ = 0.0;
  int nbAbove_ = 0;
  bool converged_ = false;
  bool onFootprint_ = false;
};
