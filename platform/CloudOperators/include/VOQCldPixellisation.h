#pragma once
// Pixellisation of clouds: square pixels of the plan (the xy plane, so points that differ only
// in height share a pixel), over the hash-grid kernel VOQPointHashGrid. It answers what a
// terrain edit asks of a set of points:
//   - Filtrage: which points repeat, within a resolution, a point kept before them;
//   - AddTableOfPointsInPartition: the partition of points into pixels;
//   - ExistePointInPartition: whether a point of the partition lies at the same place as a
//     given point, and which.
// Coordinates are millimetres, three doubles per point (x, y, z); "within" means at a plan
// distance of at most the resolution.
//
// Same place and single precision: partitions often hold the vertices of a mesh, which the
// host keeps in single precision, while the points they are compared with come in double
// precision. ExistePointInPartition therefore widens its radius to the single-precision
// spacing at the point's magnitude, 4 FLT_EPSILON max(|x|, |y|, 1) (about 0.05 mm at 100 km),
// and the partition's pixels are at least twice that wide for the largest coordinate stored.
//
// Errors: E_INVALIDARG for a negative count, a missing array with a positive count, a
// resolution that is not a finite positive length, or a point with a coordinate that is not
// finite (nothing is changed). A partition constructed with an invalid resolution refuses
// every addition (E_INVALIDARG) and finds nothing.
//
// Cost: Filtrage O(n) expected; AddTableOfPointsInPartition O(n) expected (the partition is
// rebuilt, O(size), when larger coordinates widen its pixels); ExistePointInPartition O(1)
// expected (O(size) when asked at a resolution wider than the pixels). Memory O(size).
#include <memory>
#include <vector>

#include "VOQPointHashGrid.h"
#include "VOQTypes.h"

class VOQCldPixellisation {
 public:
  // `resolution`: the side of the pixels, mm.
  explicit VOQCldPixellisation(double resolution);
  ~VOQCldPixellisation();
  VOQCldPixellisation(const VOQCldPixellisation&) = delete;
  VOQCldPixellisation& operator=(const VOQCldPixellisation&) = delete;

  // The resolution given at construction, and the side of the pixels now (at least the
  // resolution; wider once large coordinates are stored).
  double GetResolution() const { return resolution_; }
  double GetPixelSize() const { return pixel_; }

  // The duplicate filter at `resolution`: keep[i] := 1 when point i is kept, 0 when it lies
  // within the resolution of a point kept before it (points are taken in order; a dropped
  // point drops nothing). `keep` holds nbPoints bytes. The partition is not used nor
  // changed.
  HRESULT Filtrage(int nbPoints, const double* xyz, double resolution, unsigned char* keep) const;

  // Adds points to the partition; they are numbered from 0 after the points added before.
  // nbPixels := the number of pixels that hold a point of the partition.
  HRESULT AddTableOfPointsInPartition(int nbPoints, const double* xyz, int& nbPixels);
  int GetNbPoints() const { return static_cast<int>(points_.size()); }

  // 1 when a point of the partition lies within `resolution` (widened as above) of `xyz` in
  // plan: index := the number of the nearest one (ties: the lowest number). Otherwise 0
  // and index := -1 (also for a null point, a point that is not finite, or a resolution that
  // is not a finite positive length).
  int ExistePointInPartition(const double xyz[3], double resolution, int& index) const;

 private:
  struct PlanPoint {
    double x, y;
  };
  // Puts every stored point into a new grid of pixels of side `pixel`.
  void Regrid(double pixel);

  double resolution_;
  double pixel_;
  std::vector<PlanPoint> points_;
  double minX_ = 0.0, minY_ = 0.0, maxX_ = 0.0, maxY_ = 0.0;  // plan box of the stored points
  std::unique_ptr<VOQPointHashGrid> grid_;
};
