#pragma once
// A cloud body: the cells made in it and the list of cells added to it.
//
// Ownership: the body holds a reference on every cell made in it (VOQGeoFactoryProtected::
// CreateCld...) for its own lifetime, and one on every cell it lists. Making a cell, adding
// it to a body and removing it from a body are three different things: adding lists the cell
// (idempotent, it answers the cell), removing unlists it and keeps it alive, and a cell made
// but never added is never listed. A body may list cells made in another body (a work body
// gathering the cells of several).
//
// Listing by type code (GetAllCells): the listed cells of that code (0x0D200003 any cell),
// in body order. With the option off, the scans held by a listed set of scans are listed too,
// right after their set, each cell once, in set order; with the option on, only the cells
// added to the body itself.
//
// Removing a set of scans also unlists the scans it holds; removing a scan also takes it out
// of the listed sets of the body.
//
// Points of a body: the points of its uni-cells reached with the option off, each cell once,
// in listing order. Identifiers are unique in the factory. A body made from a set of points
// (VOQGeoFactoryProtected::CreateCldBody(set)) keeps that set as its point store besides its
// cells; the store's points are not the body's points.
#include <vector>

#include "VOQCldCell.h"
#include "VOQGeometry.h"

class VOQCldSetOfPointsD;
class VOQGeoFactory;

class VOQCldBody : public VOQGeometry {
  VOQDeclareClass
 public:
  // Lists the cell; answers it (null for null). Adding a listed cell changes nothing.
  VOQCldCell* AddCell(VOQCldCell* cell);
  // Unlists the cell: S_OK; S_FALSE when the body does not list it (directly or through a
  // set); E_INVALIDARG for null.
  HRESULT RemoveCell(VOQCldCell* cell);
  bool IsListed(const VOQCldCell* cell, int option = 1) const;

  // Fills `cells` (emptied first) with the listed cells of type `typeCode`; option 0 or 1
  // as above. E_INVALIDARG for a code that is no cell type code (the list stays empty).
  HRESULT GetAllCells(VOQListPtrVOQCldCell& cells, unsigned int typeCode, int option) const;
  // The number of cells GetAllCells would list.
  int GetNbCells(unsigned int typeCode = VOQCldCell::TypeCode, int option = 1) const;
  // Cells made in the body, listed or not, in the order they were made.
  int GetNbOwnedCells() const { return static_cast<int>(owned_.size()); }

  // The completion call once the cells are set: completes every listed cell that is not
  // complete and takes the body's box from them. Answers S_OK.
  HRESULT Complete();
  bool IsComplete() const { return complete_; }
  // The box of the listed cells (option off).
  VOQMathBox GetBoundingBox() const override;

  // Point count over the body's points; option as VOQCldUniCell::GetNbPoints.
  int GetNbPoints(int option = 1) const;
  // Identifiers of the active points, in a new array the caller frees with delete[] (null
  // when there is none).
  HRESULT GetPointIdentifiers(int& count, int*& ids) const;
  // Coordinates of the points of `count` identifiers, as VOQCldUniCell::GetPointsCoordinates.
  HRESULT GetPointsCoordinates(int count, const int* ids, double*& xyz) const;
  // E_FAIL (xyz untouched) when no point of the body has that identifier.
  HRESULT GetPointCoordinates(int id, double xyz[3]) const;

  // Merges `other` into this body: lists every cell that `other` lists itself (option on),
  // in its order. S_OK; E_INVALIDARG for null or the body itself.
  HRESULT Merge(VOQCldBody* other);

  // The point store of a body made from a set of points (not counted: the body holds it);
  // null for any other body.
  VOQCldSetOfPointsD* GetPointStore() const { return store_; }

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldBody(VOQGeoFactory* factory);
  ~VOQCldBody() override;
  // Takes the creator's reference of a cell made in this body.
  void Own(VOQCldCell* cell);
  // The listed cells with option 0 or 1, each once, in body order.
  std::vector<VOQCldCell*> Walk(int option) const;
  std::vector<VOQCldCell*> owned_;
  std::vector<VOQCldCell*> listed_;
  bool complete_ = false;
  VOQCldSetOfPointsD* store_ = nullptr;  // one reference
};
VOQDeclareHandle(VOQCldBody);
VOQDeclareListPtr(VOQCldBody);
