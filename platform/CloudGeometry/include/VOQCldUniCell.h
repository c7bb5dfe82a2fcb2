#pragma once
// A cloud cell made of points (point sets, polylines, triangle meshes, vector sets). Its type
// code 0x0D210004 lists every such cell (VOQCldBody::GetAllCells), whatever its own kind.
//
// Points are numbered from 1 in the order they were added; numbers are stable while the
// cell lives, except across the explicit renumberings (VOQCldScan::InsertPoint shifts the
// later numbers, VOQCldPolygon::Compact drops removed vertices). Each point has an
// identifier unique in the cell's factory (0 when the cell's body has no factory any more),
// an active flag, an optional colour and a symbol.
//
// Point counts take an option: 1 (or any non-zero value) counts the active points, 0 every
// point number, inactive points included. Queries by number answer E_INVALIDARG for a
// number outside 1 to GetNbPoints(0) and leave their outputs untouched.
//
// Access bracket: a batch of point reads or writes is framed by Open and Close; IsOpen tells
// whether a bracket is open. Point access works either way; the bracket lets the host
// defer the cell's derived data (its box) to the end of a batch.
#include "VOQCldCell.h"
#include "VOQCldPointTable.h"
#include "VOQMathPoint.h"

class VOQThreadPool;

class VOQCldUniCell : public VOQCldCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D210004u;

  int GetNbPoints(int option = 1) const;

  // Appends a point; answers its number.
  int AddPoint(const VOQMathPoint& p);
  int AddPoint(double x, double y, double z) { return AddPoint(VOQMathPoint(x, y, z)); }
  // Appends `count` points, x, y, z packed in 3 * count doubles, exactly as `count` calls of
  // AddPoint in that order would: numbers GetNbPoints(0) + 1 on, each active, without colour,
  // symbol 0, new identifiers from the factory in the same order (0 without a factory), the
  // box grown by them. Answers the number of the first point; 0, nothing added, when
  // count < 1, xyz is null or the numbers would pass INT_MAX. O(count), one move of the
  // table at most.
  int AddPoints(int count, const double* xyz);
  // The same with the coordinates handed over (3 * count doubles, count = xyz.size() / 3):
  // an empty cell keeps the array itself, without a copy. 0, nothing added (xyz kept), when
  // count < 1 or the numbers would pass INT_MAX.
  int AdoptPoints(VOQCldPointTable::Coordinates&& xyz);
  // Gives an empty cell the points of `from` as `from` answers their positions: all of them
  // in order, or those of `numbers` in that order when it is not empty (every point taken
  // an active point of `from`, the caller's); the cell is then the one AdoptPoints of those
  // positions would make (numbers from 1, a block of identifiers, the box computed when asked
  // for or by Complete). The points of a lattice are read from it, shared, with the numbers
  // taken over (4 bytes a point, none when every point is taken); see
  // VOQCldPointTable::SharePoints. Answers 1; 0, nothing changed, when the cell is not empty
  // or no point would be taken.
  int SharePoints(const VOQCldUniCell& from, VOQCldPointTable::Numbers&& numbers);
  // Makes room for `count` points in all, so that adding points up to that number moves no
  // point; numbers, points and box stay as they are. E_INVALIDARG for count < 0.
  HRESULT ReservePoints(int count);
  HRESULT GetPoint(int i, VOQMathPoint& p) const;
  HRESULT GetPoint(int i, double xyz[3]) const;
  HRESULT SetPoint(int i, const VOQMathPoint& p);

  // The point test: true when point i exists and is active.
  bool IsPointActive(int i) const;
  virtual HRESULT SetPointActive(int i, bool active);

  // Identifiers: of point i (0 for an invalid number); the number of the point of
  // identifier `id` (0 when the cell has none); the identifiers of the active points in
  // number order, in a new array the caller frees with delete[] (null when there are none).
  int GetPointId(int i) const;
  int FindPoint(int id) const;
  HRESULT GetPointIdentifiers(int& count, int*& ids) const;
  // Coordinates x, y, z of the points of the `count` identifiers, in a new array of
  // 3 * count doubles the caller frees with delete[]. E_FAIL (xyz null) when an identifier is
  // not a point of the cell or count < 1.
  HRESULT GetPointsCoordinates(int count, const int* ids, double*& xyz) const;
  // Writes x, y, z (3 * count doubles) to the points of the `count` identifiers, in order.
  // E_FAIL, nothing written, when an identifier is not a point of the cell, count < 1 or an
  // array is missing.
  HRESULT SetPointsCoordinates(int count, const int* ids, const double* xyz);

  // Per-point colour (red, green, blue, alpha). Get answers S_OK with the colour, or S_FALSE
  // with (0, 0, 0, 0) when the point has none; Reset removes it.
  HRESULT SetPointColor(int i, unsigned char red, unsigned char green, unsigned char blue,
                        unsigned char alpha = 255);
  HRESULT GetPointColor(int i, unsigned char& red, unsigned char& green, unsigned char& blue,
                        unsigned char& alpha) const;
  HRESULT ResetPointColor(int i);
  // The number of points that carry a colour of their own. Cost: O(points).
  int GetNbPointColors() const;
  HRESULT SetPointSymbol(int i, int symbol);
  HRESULT GetPointSymbol(int i, int& symbol) const;

  // The access bracket. Open answers S_FALSE when already open, Close S_FALSE when not open.
  bool IsOpen() const { return open_; }
  HRESULT Open();
  HRESULT Close();

  // The box of the active points (for a vector set, of the vectors' both ends).
  VOQMathBox GetBoundingBox() const override;
  // Recomputes the box from the content now.
  HRESULT UpdateBoundingBox();
  HRESULT Complete() override;
  // Complete with the box's pieces computed on the pool's threads (the same box).
  HRESULT Complete(VOQThreadPool* pool);

 protected:
  VOQCldUniCell(const char* lateType, VOQCldBody* body);
  // The point store: the cell's own, or the vertices of a polygon's mesh.
  virtual VOQCldPointTable& Points() { return points_; }
  virtual const VOQCldPointTable& Points() const { return points_; }
  // The box of the content, its pieces on the pool's threads when a pool is given.
  virtual VOQMathBox ComputeBox(VOQThreadPool* pool) const { return Points().ComputeBox(pool); }
  // A new identifier from the factory (0 without one).
  int NewPointId();
  // Geometry changed: the box is recomputed on next use.
  void GeometryChanged();

 private:
  friend class VOQCldVectors;  // shares a cell's coordinates as its origins
  VOQCldPointTable points_;
  mutable VOQMathBox box_;
  mutable bool boxDirty_ = false;
  bool open_ = false;
};
VOQDeclareHandle(VOQCldUniCell);
