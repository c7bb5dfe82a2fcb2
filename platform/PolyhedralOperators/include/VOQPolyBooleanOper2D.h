#pragma once
// The plane Boolean operator of the polyhedral modeler, on the bars of one operand, filling a
// plane polygon (VOQPolyPolygon2D).
//
// Set(polygon, arithmetic, partition, intersector)
//   Empties `polygon` (not owned; it must outlive the operator's use) and makes it the
//   operand and the result. The arithmetic must be a VOQPolyExactArithmetic of mode 2; the
//   stand-in has no spatial partition and no bar intersector of the caller's: both must be
//   null. S_OK; E_INVALIDARG for a null polygon or arithmetic, or another mode; E_NOTIMPL
//   for a partition or an intersector.
// AddVertex(operand, point, vertex)
//   A new vertex of operand 0 at `point` (its number counts from 1); a result the polygon
//   held is dropped. S_OK; E_INVALIDARG, vertex null, for another operand or a point that is
//   not finite; E_FAIL before Set.
// AddBar(operand, start, end, bar, orientation)
//   A new bar of operand 0 between two of its vertices, in the given direction (orientation
//   1) or reversed (-1); operation 0 does not read the direction. Bars may cross, overlap and
//   touch. S_OK; E_INVALIDARG, bar null, for another operand or orientation, a null vertex or
//   one of another polygon, or start == end; E_FAIL before Set.
// Run(operation, observer)
//   Operation 0: the arrangement of the bars. The polygon receives the bounded faces of the
//   plane cut by every bar (bars that cross or touch are split where they meet; a bar of
//   length 0 cuts nothing; overlapping bars make one result bar with several sources), each
//   with its loops (VOQPolyFace2D, VOQPolyLoop2D); faces come in ascending order of their
//   outer loop's first bar's way (start x, start y, end x, end y). Answers the number of
//   faces, 0 or more; a negative value on failure: -1 another operation or a non-null
//   observer (the stand-in reports no progress), -2 before Set, -3 when the arrangement
//   cannot be built (memory). The previous result of the polygon is replaced; the input
//   stays. Cost: O((n + k) log n) for n bars crossing at k points, exact arithmetic (CGAL
//   Arrangement_2 with exact constructions), about 2 to 5 microseconds a bar.
#include "VOQMathPoint2D.h"
#include "VOQPolyExactArithmetic.h"
#include "VOQPolyPolygon2D.h"
#include "VOQTypes.h"

class VOQPolySpatialPartition2D;
class VOQPolyBarIntersector2D;
class VOQPolyOperatorCallback;

class VOQPolyBooleanOper2D {
 public:
  VOQPolyBooleanOper2D() = default;
  VOQPolyBooleanOper2D(const VOQPolyBooleanOper2D&) = delete;
  VOQPolyBooleanOper2D& operator=(const VOQPolyBooleanOper2D&) = delete;

  HRESULT Set(VOQPolyPolygon2D* polygon, const VOQPolyExactArithmetic* arithmetic,
              VOQPolySpatialPartition2D* partition, VOQPolyBarIntersector2D* intersector);
  HRESULT AddVertex(int operand, const VOQMathPoint2D& point, VOQPolyVertex2D*& vertex);
  HRESULT AddBar(int operand, VOQPolyVertex2D* start, VOQPolyVertex2D* end, VOQPolyBar2D*& bar, int orientation);
  int Run(int operation, VOQPolyOperatorCallback* observer);

 private:
  VOQPolyPolygon2D* polygon_ = nullptr;
};
