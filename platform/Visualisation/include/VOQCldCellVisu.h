#pragma once
// The visualisation of a cloud cell (VOQI3DGeoVisu of every VOQCldCell, a kept tie): the
// host's cloud display, drawn from the cell's content at each GiveRep.
//
// The representation, by kind of cell:
//   polyline (VOQCldScan)      a VOQ3DCustomRep with one VOQ3DLineGP (type 1) through its
//                              active points (none for fewer than two);
//   point set (VOQCldCloud)    a VOQ3DCustomRep with VOQ3DMarkerGP, one per colour and symbol
//                              of its active points, in the order they first appear;
//   triangle mesh (VOQCldPolygon)  a VOQ3DCustomRep with one VOQ3DFaceGP of its active
//                              triangles (none without one);
//   vector set (VOQCldVectors) a VOQ3DCustomRep with one VOQ3DLineGP of separate segments
//                              (type 0), origin to origin + vector, for its active entries;
//   set of scans               a VOQ3DBagRep of its scans' own representations.
// Colour: the cell's displayed colour (VOQICldVisUtilitiesUniCell), else its cell colour
// (VOQCldCellAttributes), else white; a point's own colour and alpha (VOQCldUniCell::
// GetPointColor) for the markers of a point set; symbols from the points (VOQSymbolCross
// for a point without one of VOQSymbolType). Attribute sets: that colour, opaque unless a
// point's alpha says otherwise, thickness 1. A cell that is hidden gives a hidden
// representation. Custom representations take the cell's box as bounding sphere.
//
// GiveRep keeps one representation per cell for the cell's life and refills its content
// from the cell at every call (VOQRep::TakeContent), so what a caller set on it (colour,
// inheritance modes) stays and pointers to it stay valid; SetRepNotUpToDate changes
// nothing more. BuildRep makes a new representation of the cell as it is. Cost of both:
// O(points and triangles of the cell).
#include "VOQExtIVisu.h"

class VOQ3DBagRep;
class VOQCldCell;

class VOQCldCellVisu : public VOQExtIVisu {
  VOQDeclareClass
 public:
  VOQRep* BuildRep() override;
  VOQRep* GiveRep() override;

  // Appends to `bag` the representation that `cell` shows (its own VOQI3DGeoVisu::GiveRep,
  // with a reference for the bag); nothing for a null cell or one that shows nothing.
  static void AddCellRep(VOQ3DBagRep& bag, VOQCldCell* cell);

 protected:
  // The cell shown (null when the extended object is none).
  VOQCldCell* GetCell() const;
};
