#pragma once
// Shows the basins of a set of basins in a watershed feature's result body: one polygon cell
// per basin (the basin's triangles of the set's mesh), named, coloured and carrying a
// watershed attribute of type Segmentation with the basin's x-y area, perimeter and depth,
// then one point-set cell of the basins' sinks (black, symbol 5, no attribute). It fills the
// set's display records (one per basin, ascending id) and the basins' colours, and keeps the
// name and colour of each basin in the basin-style map under the basin's lowest vertex, so
// that a basin found again by a later segmentation gets them back.
//
// Colours: the basin-style entry's when it has a name, else the palette row of the basin id
// (1000 rows; a negative id takes the row of its positive remainder). Names: the entry's, else
// the text of "Type.WatershedSegmentation" followed by "." and the id.
//
// Made for one display (the basins merger's Merge); the factory and the callback (may be
// null) are borrowed.
#include <array>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMathPoint.h"
#include "VOQTrnWatershedBasinMaps.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"

class VOQPolyOperatorCallback;
class VOQTrnWatershedFtrCallBack;

class VOQTrnWatershedBasinsDisplayer : public VOQBaseUnknown {
 public:
  using Palette = std::vector<std::array<unsigned char, 3>>;

  VOQTrnWatershedBasinsDisplayer(VOQGeoFactoryProtected* factory, VOQTrnWatershedFtrCallBack* callback);
  ~VOQTrnWatershedBasinsDisplayer() override;

  // Shows the set's basins in `body` and appends their display records to the set. S_OK, also
  // when the callback is interrupted (before anything: the body unchanged; between basins:
  // the basins shown so far, no sink cloud). E_FAIL, nothing shown, without factory, set's
  // mesh or body. E_UNEXPECTED (reported) when a polygon, an attribute or a listed cell cannot
  // be had; the cells added so far stay. A triangle whose vertices the mesh cannot give is
  // left out of its polygon. `maps` may be null. Cost O(T log V) for the set's T triangles.
  HRESULT Display(VOQTrnWatershedFtrSetOfBasins* set, VOQCldBody* body, VOQTrnWatershedBasinMaps* maps);

  // The lowest vertex of the basin of `record` over its triangles, ascending, each in its
  // vertex order, the first met among equal heights; (0, 0, +infinity) for a basin without
  // triangles. E_FAIL for a null record.
  static HRESULT GetBasinLowestPoint(const VOQTrnWatershedFtrSetOfBasins* set, const VOQPolyWatershedBasin_t* record,
                                     VOQMathPoint& point);

  // The 1000 colours of the basins, 0 to 999; and the row of a basin id.
  static Palette BuildPalette();
  static int PaletteRow(int basinId);

 private:
  VOQGeoFactoryProtected* factory_;
  // The feature's callback, seen as the operators' callback that it is.
  VOQPolyOperatorCallback* callback_;
};
