#pragma once
// The cell tessellator of the geometric modeler: the triangles of faces (VOQFace) of
// polyhedral bodies, with their normals, as the host's display draws them. Made by
// VOQZEKCreateCellTessellator and deleted by its caller (Release).
//
// Use: AddFace for each face, Run once, then GetFace for each face added. A polyhedral face is
// its triangles: the tessellation lists the shell's triangles as the body holds them, exact
// whatever the sag and angle asked (they bound how far a tessellation may leave the surface,
// and the surface is the triangles). For each face:
// - points: the body's vertices that its triangles use, numbered from 0 in the order the
//   triangles first use them; each with the unit normal of its triangles' area-weighted
//   normals (none where they cancel, or where every triangle round the point is degenerate);
// - triangles: one element per triangle of the shell, in shell order, with the body's
//   winding; no strips, fans or polygons (their iterators are empty);
// - planar flag: 1 when the face has an area-weighted normal and every point lies within the
//   sag of the plane through its first point perpendicular to it, else 0;
// - orientation: -1, the face's side is that of its triangles (their winding and normals);
//   1 would tell a face drawn reversed from its tessellation, which no polyhedral face is.
//
// The iterators belong to the tessellator and live until it is deleted. Cost: O(triangles of
// the faces added) for Run.
#include <memory>
#include <vector>

#include "VOQTypes.h"
#include "VOQZEKTessFanIter.h"
#include "VOQZEKTessPointIter.h"
#include "VOQZEKTessPolyIter.h"
#include "VOQZEKTessStripeIter.h"
#include "VOQZEKTessTrianIter.h"
#include "VOQZEKVirtual.h"

class VOQFace;

class VOQZEKCellTessellator : public VOQZEKVirtual {
 public:
  // `sag` in model units, `angle` in radians, both above 0 (VOQZEKCreateCellTessellator checks).
  VOQZEKCellTessellator(double sag, double angle);
  ~VOQZEKCellTessellator() override;
  VOQZEKCellTessellator(const VOQZEKCellTessellator&) = delete;
  VOQZEKCellTessellator& operator=(const VOQZEKCellTessellator&) = delete;
  const char* GetMetaClass() const override { return "VOQZEKCellTessellator"; }

  double GetSag() const { return sag_; }
  double GetAngle() const { return angle_; }

  // Adds `face` (a reference is kept). S_OK; S_FALSE when it was added already; E_INVALIDARG
  // for null.
  HRESULT AddFace(VOQFace* face);
  // Tessellates every face added since the last run. A face whose body is gone gets an empty
  // tessellation. S_OK.
  HRESULT Run();
  // The tessellation of `face` (see above). E_INVALIDARG, outputs untouched, for a face that
  // was not added or not tessellated yet.
  HRESULT GetFace(VOQFace* face, unsigned char& planar, VOQZEKTessPointIter*& points, VOQZEKTessStripeIter*& strips,
                  VOQZEKTessFanIter*& fans, VOQZEKTessPolyIter*& polygons, VOQZEKTessTrianIter*& triangles,
                  short& orientation);
  void Release() { delete this; }

 private:
  struct Tessellation {
    VOQFace* face = nullptr;  // counted
    bool done = false;
    unsigned char planar = 0;
    std::unique_ptr<VOQZEKTessPointIter> points;
    std::unique_ptr<VOQZEKTessStripeIter> strips;
    std::unique_ptr<VOQZEKTessFanIter> fans;
    std::unique_ptr<VOQZEKTessPolyIter> polygons;
    std::unique_ptr<VOQZEKTessTrianIter> triangles;
  };
  void Tessellate(Tessellation& t) const;
  double sag_;
  double angle_;
  std::vector<Tessellation> faces_;
};
