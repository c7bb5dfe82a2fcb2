#pragma once
// Distance analysis between source geometry and target meshes: for each measured source
// point, its distance to the targets, and a cloud body that carries the distances.
//
// Inputs
//   Sources (SetListSources): cloud bodies (VOQCldBody) and topological bodies (VOQBody).
//     The source points are, source by source in list order, the active points of every
//     point cell a cloud body lists (cells listed with the option off, so the scans of a
//     listed set of scans count, each cell once, in body order; triangle meshes give their
//     vertices, vector sets their origins), and the vertices of a topological body.
//   Targets (SetListTargets): cloud bodies holding triangle meshes (their active triangles)
//     and topological bodies (their triangles). All targets together form one mesh; a
//     topological target is also tessellated into a cloud body (GetTessel).
//   The operator holds a reference on every geometry it is given and on nothing else.
//
// Options (defaults in brackets; lengths in millimetres)
//   Classifier [none]: a point of the sources is measured only when the classifier accepts
//     it (VOQCldClassifier::Accept, called once per point that the sampling kept, in source
//     order). The classifier is borrowed: the caller keeps it alive until Compute returns.
//   Sampling [-1]: when > 0, the source points are thinned first: of the points falling in
//     one cube of side `sampling` (cubes aligned on the origin), only the first in source
//     order is kept. <= 0: every point.
//   Step [-1]: when > 0, the segments of source polylines (VOQCldScan) are sampled too: a
//     point every `step` from each segment's start (its end being the next vertex).
//   Normal [1]: non-zero measures along the targets' normals: the distance from the point to
//     the nearest point of the targets, signed positive on the side the nearest triangle's
//     normal points to (at edges and vertices the angle-weighted pseudo-normal decides, see
//     VOQMeshDistanceQuery). 0 measures along the direction (SetDirection, need not be
//     unit): the nearest hit of the line through the point (either way), the distance being
//     (point - hit) . unit direction, positive when the point lies on the side the direction
//     points to from the target.
//   OnlyOrtho [0]: with the normal on, a point is measured only when it projects
//     orthogonally onto a target triangle at its nearest point, within the accuracy: the
//     offset from the nearest point to the point is, up to a lateral deviation of at most
//     `accuracy`, along the normal of a triangle that holds the nearest point (the nearest
//     triangle, or one of its neighbours when the nearest point is on an edge or a vertex).
//     Points beyond the border of an open terrain, or above a ridge farther than the
//     accuracy from it, are not measured. Not used along a direction.
//   Accuracy [0.1]: the lateral tolerance of OnlyOrtho; >= 0.
//   Threshold [-1]: when >= 0, points farther than the threshold (unsigned distance, or the
//     length along the direction) are not measured; a point at the threshold is.
//   Absolute [0]: non-zero gives every distance as its absolute value.
//   Type [1]: 1 the result body holds one point cell (VOQCldCloud) of the measured points,
//     in source order, carrying a VOQCldDistanceAttr with their distances; 2 adds a vector
//     set (VOQCldVectors) with, per measured point, the vector from the point to its
//     nearest point (or line hit) on the targets, state 1 when the point lies on the positive
//     side (its signed distance >= 0, whatever Absolute says), else 0.
//   Threads [0]: the threads of the run, the caller's included; 0 takes the hardware's. The
//     reading of the cloud targets' triangles and vertices, the index's build, the gathering
//     of the cloud cells' points, the spatial order and the measures (VOQMeshDistanceQuery's
//     batches, the orthogonality test included) run on a pool of them (VOQThreadPool); the
//     results, and their order, do not depend on it, bit for bit.
//
// Compute: S_OK when the points were measured, even when none was (no point accepted, all
// beyond the threshold or not orthogonal): GetResult then answers no body and a record of
// 0 points. Errors, nothing made:
//   E_UNEXPECTED  a list of sources or targets was not set (or its setter failed);
//   E_INVALIDARG  an option out of range: accuracy < 0, a value that is not finite, a type
//                 other than 1 and 2, or a zero direction with the normal off;
//   E_FAIL        the sources hold no point, the targets form no usable mesh (a coordinate
//                 that is not finite), the sources' factory is gone, memory is exhausted,
//                 or the fault point "VOQCldTopDistAnalysisOper::Compute" is armed.
// The list setters answer E_INVALIDARG (list kept as before) for an empty list, a null
// entry or an entry that is no cloud or topological body, and, for targets, a body without
// triangle; E_FAIL when their fault points ("VOQCldTopDistAnalysisOper::SetListSources",
// "...::SetListTargets") are armed.
//
// Results
//   GetResult(record): the record of the last Compute (count, minimum, maximum, mean and
//     standard deviation of the distances, VOQCldDistAnalysisRes) and the result body, made
//     in the factory of the first source; null when no point was measured or Compute did not
//     succeed. The body belongs to its factory; once answered, the operator no longer touches
//     it. A body never asked for is removed from its factory by the destructor.
//   GetTessel(list): appends the cloud bodies made from the topological targets, in target
//     order (one polygon cell each, the body's triangles as they are), made in the target's
//     factory; same ownership as the result body.
//
// Cost: O(T log T) to index T target triangles, O(P log T) for P source points near the
// targets (VOQMeshDistanceQuery's batch queries, in Morton order, 524,288 points at a time),
// O(P + T) to thin and to build the result; the orthogonality test (only the points whose
// nearest points lie on edges or vertices) is the index's (Options::orthogonalTolerance),
// taken as each point is answered, from the index's own fans and corners. Memory: the index
// (VOQMeshDistanceQuery's, about 130 to 155 bytes per triangle) while measuring; per
// candidate point 32 bytes (its coordinates and distance, which become the result's own
// arrays: its measured points are moved to their front run by run), 12 more with the
// deviation vectors, and about 25 MB of buffers for the run being measured (its feet and
// moves). The points of a
// single source cell, every one active and finite, neither thinned, classified nor sampled
// along, are read a run at a time where they are instead: 8 bytes a candidate (its distance),
// and 4 for the number of each measured one once a point was dropped; whether they are all
// finite is found on a thread of its own while the targets are indexed. The tessellations of
// the topological targets are filled on a thread of their own while the points are measured
// (beside the index: about 40 bytes a triangle, 12 of them a buffer freed once filled), the
// vectors' states once the index is gone. The
// result keeps 32 bytes a measured point (its cloud's coordinates, without a record per
// point, and its distance), 45 with the deviation vectors (their origins are the cloud's
// coordinates, shared, read as floats; a float vector and a state each); the points of a
// source cell read in place are that cell's, shared (VOQCldUniCell::SharePoints): 8 bytes a
// point, 12 when some were dropped, for a raster's lattice, or a cell's bare coordinates
// when every point was measured.
// About 0.85 to 1.2 million points a second on one core for 1,000,000 points against a
// 200,000-triangle terrain, whatever the order of the points (see
// bench/VOQCldTopDistAnalysisOperBench.cpp); 3.5 to 5.5 million on 8 threads under a load of
// 5 to 12 on 15 cores, 2 to 4 under a load of 15 to 18, the index's build (about 80 ms on 8
// threads, 145 on one) and the queries (about 170 ms on 8) taking nearly all of the time. On the pool: the
// reading of the targets (cloud and topological), the numbering of the cloud targets'
// vertices, the index's build, the gathering of the cloud cells' points (or their reading
// in place), the spatial
// order and the measures with the orthogonality test, the moves of the measured points, the
// vectors' states and the result's boxes.
// On the caller's thread: thinning, classifying (the classifier is called from it), the
// statistics (summed in point order) and the cells' creation; on a thread of its own each:
// the check that the points of a cell read in place are finite, and the tessellations.
//
// Every value given to the setters is kept as given and recorded: GetSettings() answers them,
// and GetLastSettings() those of the last operator destroyed (what the host's journal keeps
// of a computation), so tests can see what a caller passed.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "VOQCldDistAnalysisRes.h"
#include "VOQGeometry.h"
#include "VOQList.h"
#include "VOQTypes.h"

class VOQCldBody;

class VOQCldTopDistAnalysisOper {
 public:
  // The test that restricts the measured points: Accept answers true for a point (x, y, z;
  // a null pointer stands for the origin) that must be measured.
  class VOQCldClassifier {
   public:
    virtual bool Accept(const double* point) = 0;
    virtual ~VOQCldClassifier();
  };

  // What the operator was given.
  struct Settings {
    bool hasClassifier = false;
    double accuracy = 0.1;
    double sampling = -1.0;
    double threshold = -1.0;
    int onlyOrtho = 0;
    int absolute = 0;
    double step = -1.0;
    int type = 1;
    int normal = 1;
    std::size_t threads = 0;
    std::array<double, 3> direction{0.0, 0.0, 0.0};
    bool directionSet = false;
    int nbSources = 0;
    int nbTargets = 0;
    int nbComputes = 0;
  };

  VOQCldTopDistAnalysisOper();
  ~VOQCldTopDistAnalysisOper();
  VOQCldTopDistAnalysisOper(const VOQCldTopDistAnalysisOper&) = delete;
  VOQCldTopDistAnalysisOper& operator=(const VOQCldTopDistAnalysisOper&) = delete;

  void SetClassifier(VOQCldClassifier* classifier);
  void SetAccuracy(double accuracy);
  void SetSampling(double sampling);
  void SetThreshold(double threshold);
  void SetOnlyOrtho(int onlyOrtho);
  void SetAbsolute(int absolute);
  void SetStep(double step);
  void SetType(int type);
  void SetNormal(int normal);
  void SetDirection(double x, double y, double z);
  void SetThreads(std::size_t threads);
  HRESULT SetListSources(const VOQListPtrVOQGeometry& sources);
  HRESULT SetListTargets(const VOQListPtrVOQGeometry& targets);

  HRESULT Compute();

  VOQCldBody* GetResult(VOQCldDistAnalysisRes& record);
  void GetTessel(VOQListPtrVOQGeometry& tessel);

  const Settings& GetSettings() const { return settings_; }
  static Settings GetLastSettings();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Settings settings_;
  VOQCldClassifier* classifier_ = nullptr;
};
