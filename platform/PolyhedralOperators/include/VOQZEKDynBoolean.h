#pragma once
// A Boolean operator of the geometric modeler on two polyhedral bodies, made by
// VOQZEKCreateDynBoolean and released by its caller (Release).
//
// Type 2, intersection: Run looks for the common inside of the volumes of the two bodies
// (their closed shells and lumps). The result is a new body of the factory holding the
// witness points of that common inside: the vertices, edge midpoints and triangle centroids
// of either body strictly inside the other (VOQCivilTopoServices::PointInBody; midpoints and
// centroids catch bodies whose faces share planes), and the points where an edge of one
// body's shells crosses the inside of a triangle of the other's (exact signs of orientation
// tests on doubles: a crossing within a shared plane, an edge or a vertex does not count).
// Bodies that only touch (a common face, edge or vertex) or lie apart give no result body.
// The stand-in does not build the boundary of the common volume, and volumes that overlap
// without any such witness (degenerate contacts of other shapes) are missed. The result is
// reported to the topological data as "VOQZEKDynBoolean"; the caller removes it from the
// factory. Other types: Run raises a VOQError. Null bodies give no result.
// Cost: O((V + E + T) log T) for the inside tests plus O(E_a T_b + E_b T_a) for the crossings
// (pairs whose boxes do not meet are skipped).
#include "VOQZEKVirtual.h"

class VOQBody;
class VOQGeoFactory;
class VOQTopData;

class VOQZEKDynBoolean : public VOQZEKVirtual {
 public:
  VOQZEKDynBoolean(VOQGeoFactory* factory, VOQTopData* topData, int type, VOQBody* first, VOQBody* second);
  ~VOQZEKDynBoolean() override;
  VOQZEKDynBoolean(const VOQZEKDynBoolean&) = delete;
  VOQZEKDynBoolean& operator=(const VOQZEKDynBoolean&) = delete;
  const char* GetMetaClass() const override { return "VOQZEKDynBoolean"; }

  void Run();
  // The result body (null before Run and when the bodies share no inside); not counted.
  VOQBody* GetResult() const { return result_; }
  // Deletes the operator; the result body stays in the factory.
  void Release() { delete this; }

 private:
  VOQGeoFactory* factory_;
  VOQTopData* topData_;
  int type_;
  VOQBody* first_;
  VOQBody* second_;
  VOQBody* result_ = nullptr;
};
