#pragma once
// The 3D display of the Z-level map feature ("VOQCldZLevelMap"): a kept tie of VOQI3DGeoVisu
// over this VOQExtIVisu subclass. It reads only what the feature's build stored (its result
// body and result lists) and the display settings, through VOQICldZLevelMap.
//
// Two display contexts, each with its bits of DisplayMode (flag k = bit 2^k): the first
// (odd flags) lays everything flat on the origin's plane z0, the second (even flags) shows
// curves and labels at their levels and spot points at their altitudes. Per context: 1/2 on,
// 3/4 major curves, 5/6 minor curves, 7/8 major labels, 9/10 minor labels, 11/12 spot points,
// 13/14 only the curves and labels whose level lies within TolG0 of LevelFilter.
//
// The result body lists its scans (listing option 0) in the order of Level; when it lists
// more scans than the N levels (doubled layout), scans 1 to N are the first context's and
// N + 1 to 2N the second's, each shown as one polyline; scans after the 2N-th have no level
// and are not shown. Otherwise (single layout) each scan is drawn by each context that shows
// it, broken under its labels: points whose colour is (99, 99, 99, 99) mark, in pairs, the
// ends of a label's gap; a context whose label flag of the scan's kind is clear draws the
// scan whole.
//
// BuildRep: a new VOQ3DBagRep (one reference, the caller's) holding a VOQ3DCustomRep with
// the curve pieces and spot-point markers, and one VOQ2DTo3DRep per shown label or spot-point
// text and context. Texts: levels minus z0 (when z0 is not 0) plus the geolocation's third
// axis G (0 when the feature's geolocation links disagree with the document, CheckGeolocation),
// spot heights plus G, in the user's length unit (VOQCldDistServices::BuildTextFromLength).
// Null, nothing left behind, when the feature gives no result body, neither context is on,
// the level lists disagree (Level and LevelType of different counts, or a LevelType count
// other than the smaller of the scan count and N), a shown scan has no point, or a
// representation cannot be made. Labels and spot points whose lists disagree, and labels of
// a level out of range, are left out. The environment variable "ZLEVEL_PEAKS_DETAIL"
// (looked up for each spot point) puts the spot point's type code in the top byte of its
// attribute set: 0xF7 summit, 0xF6 depression, 0xF9 pass, 0xF2 grid spot height.
//
// The bounding sphere of the custom representation: the centre of the body's box, radius
// half its diagonal, plus |z of the centre - z0| when the first context is on, so that it
// holds the flat copy wherever the origin lies.
//
// Cost: O(points of the shown scans + labels + spot points).
#include "VOQExtIVisu.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapVisu : public VOQExtIVisu {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapVisu)
 public:
  VOQCldFtrZLevelMapVisu() = default;
  ~VOQCldFtrZLevelMapVisu() override;

  VOQRep* BuildRep() override;
  // Empties `repPath`; S_OK.
  HRESULT EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath) override;
};
