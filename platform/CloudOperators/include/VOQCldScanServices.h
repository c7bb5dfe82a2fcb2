#pragma once
// Point sets of cloud bodies: reading a body's cells as sets of points, chaining polylines
// end to end, and making cloud bodies from sets. Sets are 3-D (x, y, z, millimetres); the
// sets a service makes belong to the caller, who deletes them.
//
// InitPoints(body, sets, option)
//   Appends to `sets` one new set per point cell of the body that has an active point (point
//   sets, polylines and triangle meshes, listed with `option` as VOQCldBody::GetAllCells
//   takes it: 0 reaches the scans of sets of scans too, 1 only the cells added to the body),
//   in listing order, each holding the cell's active points in number order. Vector sets are
//   not read. Answers 1 when at least one set was made, 0 otherwise (null body, no point).
//
// PointsReorg(sets, reorg, tolerance)
//   Chains the sets end to end, as polylines: a set whose first or last point lies within
//   `tolerance` (millimetres, 3-D distance) of an end of a chain joins it there, turned round
//   when needed, and the joining point is kept once. Chains grow greedily: the chain of the
//   first set not yet chained takes, at its last point and then at its first, the
//   lowest-numbered set that meets it, until none does; then the next chain begins. `sets`
//   is replaced by the chains, in the order of their first sets; each chain reuses the first
//   set it started from and the sets joined to it are deleted. `reorg` (emptied first)
//   receives for each input set, in input order, the number of the chain it went into.
//   E_INVALIDARG, nothing changed, for a negative or non-finite tolerance, a null set, or sets
//   that are not 3-D. S_OK otherwise (an empty list stays empty).
//   Cost: O(k^2) end comparisons for k sets, plus the points copied.
//
// CreateCldBodyFromSet(factory, sets, cellType, grouping)
//   A new cloud body of the factory made from the sets (in order): `cellType` 0 makes point
//   sets (VOQCldCloud), 1 polylines (VOQCldScan); `grouping` 0 makes one cell per set, 1
//   one cell for all the points. Empty sets make no cell. The cells are completed and added,
//   and the body completed. Null (nothing left in the factory) for a null factory, no point at
//   all, another cell type or grouping, or a failed creation.
#include "VOQMathSetOfPointsND.h"
#include "VOQList.h"
#include "VOQTypes.h"

class VOQCldBody;
class VOQGeoFactoryProtected;

class VOQCldScanServices {
 public:
  static int InitPoints(VOQCldBody* body, VOQListPtrVOQMathSetOfPointsND& sets, int option);
  static HRESULT PointsReorg(VOQListPtrVOQMathSetOfPointsND& sets, VOQRawCollint& reorg, double tolerance);
  static VOQCldBody* CreateCldBodyFromSet(VOQGeoFactoryProtected* factory, const VOQListPtrVOQMathSetOfPointsND& sets,
                                          int cellType, int grouping);
};
