#pragma once
// A cell of a cloud body: a point set, a polyline, a triangle mesh, a vector set or a set of
// polylines. A cell is made in one body (VOQGeoFactoryProtected::CreateCld...), which owns
// it for the body's lifetime; adding it to a body (that body or another) lists it there.
//
// Cell type codes: 0x0D200003 any cell (this class), 0x0D211005 VOQCldCloud, 0x0D212005
// VOQCldScan, 0x0D214005 VOQCldPolygon, 0x0D215005 VOQCldVectors, 0x0D222005 VOQCldSetOfScans,
// and 0x0D210004 every cell made of points (VOQCldUniCell: all but the sets of scans).
#include "VOQGeometry.h"
#include "VOQList.h"

class VOQCldBody;

class VOQCldCell : public VOQGeometry {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D200003u;

  // The cell's own type code.
  virtual unsigned int GetCellType() const = 0;
  // True for the cell's own type code, for 0x0D200003, the code of every cell, and for
  // 0x0D210004 when the cell is made of points.
  bool IsOfType(unsigned int typeCode) const;

  // The body the cell was made in; null once that body is gone.
  VOQCldBody* GetBody() const { return body_; }
  VOQGeoFactory* GetFactory() const override;

  // The completion call once the content is set: the cell takes its bounding box from its
  // content and counts as complete until its content changes again. Answers S_OK.
  virtual HRESULT Complete();
  bool IsComplete() const { return complete_; }

  // The validity test: a cell is valid when it holds something to show (see each class).
  virtual bool IsValid() const = 0;

 protected:
  VOQCldCell(const char* lateType, VOQCldBody* body);
  // Content changed: the cell is no longer complete.
  void Touch() { complete_ = false; }

 private:
  friend class VOQCldBody;
  VOQCldBody* body_;
  bool complete_ = false;
};
VOQDeclareHandle(VOQCldCell);
VOQDeclareListPtr(VOQCldCell);
