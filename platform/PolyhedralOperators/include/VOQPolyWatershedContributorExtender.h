#pragma once
// VOQPolyWatershedContributorExtender: widens a catchment by the basins that a depth
// threshold fills and whose spill then runs into the catchment.
//
// Creation: CreateInstance(contributions, polyline, extender) -> operator, or null when either
// operator is null or the fault point "VOQPolyWatershedContributorExtender::CreateInstance"
// is armed. Both operators are borrowed (they must outlive this one): the contributions
// operator that made the catchment (any polyline's: it keeps nothing per polyline), for its
// flow model; the path extender, for its merger (whose forest gives the spills) and its copy
// of the unmerged segmentation. The polyline is copied and kept; the catchment given to
// Extend is what is widened. Deleted by its creator.
// Extend(catchment, t, extended, withCatchment) -> status:
//   - the catchment's vertices are found in the terrain by their identifiers (the terrain
//     vertex numbers the contributions operator gives them; the position must match) and its
//     triangles by their corners;
//   - an unmerged basin that spills at threshold t (VOQPolyBasinMergerOperator::ComputeForest)
//     contributes when its spill chain leads into a vertex of the catchment: the way down the
//     successors from the far end of its pass edge meets one (water that crosses the polyline
//     passes a vertex of a triangle the polyline crosses), or ends at the sink of a basin that
//     contributes;
//   - extended := a new mesh (one reference, the caller's; made as the catchments are: terrain
//     triangles ascending, vertices carrying their terrain numbers) of the triangles of the
//     contributing basins and, when withCatchment, of the catchment's own triangles. The
//     catchment is only read: no reference on it is kept.
//   S_OK; E_INVALIDARG for a null catchment, t negative or NaN, or a catchment whose vertices
//   or triangles are not the terrain's; E_FAIL when the contributions operator has not been
//   prepared (or the fault point "VOQPolyWatershedContributorExtender::Extend" is armed). The
//   catchment must be a VOQCldPolyMesh, as the contributions operator makes them.
//   extended is untouched on failure.
// Cost: O(P a(K)) for the forest, then O(K L) for chains of length L, plus the new mesh.
#include "VOQMathSetOfPoints.h"
#include "VOQTypes.h"

class VOQIPolyMesh;
class VOQPolyWatershedContributionsOperator;
class VOQPolyWatershedPathExtender;

class VOQPolyWatershedContributorExtender {
 public:
  static VOQPolyWatershedContributorExtender* CreateInstance(const VOQPolyWatershedContributionsOperator* contributions,
                                                             const VOQMathSetOfPoints& polyline,
                                                             const VOQPolyWatershedPathExtender* extender);
  virtual ~VOQPolyWatershedContributorExtender();
  VOQPolyWatershedContributorExtender(const VOQPolyWatershedContributorExtender&) = delete;
  VOQPolyWatershedContributorExtender& operator=(const VOQPolyWatershedContributorExtender&) = delete;

  HRESULT Extend(const VOQIPolyMesh* catchment, double threshold, VOQIPolyMesh*& extended, bool withCatchment) const;
  const VOQMathSetOfPoints& GetPolyline() const { return polyline_; }

 private:
  VOQPolyWatershedContributorExtender(const VOQPolyWatershedContributionsOperator* contributions,
                                      const VOQMathSetOfPoints& polyline, const VOQPolyWatershedPathExtender* extender);
  const VOQPolyWatershedContributionsOperator* contributions_;
  VOQMathSetOfPoints polyline_;
  const VOQPolyWatershedPathExtender* extender_;
};
