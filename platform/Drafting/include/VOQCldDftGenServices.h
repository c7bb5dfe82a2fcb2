#pragma once
// Drafting services of cloud features: what a drawing of a cloud feature takes from the
// feature's geometry, and the helpers of their generation requests.
#include "VOQBody.h"
#include "VOQCldCell.h"
#include "VOQGeoFactory.h"
#include "VOQIDftGenParamAccess.h"
#include "VOQIGenerSpec.h"
#include "VOQISpecObject.h"
#include "VOQTypes.h"

class VOQDftGenContext;

class VOQCldDftGenServices {
 public:
  // Geometry kinds whose colour can be asked.
  enum GeometryKind { Points = 4 };

  // The colour (0 to 255 per component) in which the feature's points are shown: that of the
  // first cell of points of its cloud body (body order) with a displayed colour
  // (VOQICldVisUtilitiesUniCell), else the first cell colour of one of them
  // (VOQCldCellAttributes). S_OK and the colour; E_FAIL (outputs untouched) when the feature
  // has no cloud body or none of its cells of points has a colour; E_INVALIDARG for another
  // kind than Points.
  static HRESULT GetColor(const VOQISpecObject_var& feature, int& red, int& green, int& blue, int kind);

  // The parameter access of `feature` for the view of `context`: the feature's
  // VOQIDftGenParamAccess, counted for the caller, reading the view's standard
  // (SetViewForGVSAccess). Null for a null context or feature, a feature without access, a
  // view without standard, or when the fault point "VOQCldDftGenServices::GetNewGenParamAccess"
  // is armed.
  static VOQIDftGenParamAccess* GetNewGenParamAccess(const VOQDftGenContext* context,
                                                     const VOQISpecObject_var& feature);
  // Non-zero when the view of `context` looks at the model's XY plane: its normal lies along
  // z (within 1e-9: top and bottom views). 0 for a null or invalid context.
  static int IsZLevelXYPlane(const VOQDftGenContext* context);
  // The generation settings of the view of `context`: S_OK with a counted handle;
  // E_FAIL, null, without context or settings.
  static HRESULT GetGenerSpec(const VOQDftGenContext* context, VOQIGenerSpec_var& spec);

  // A new polyline body in `factory` (which holds it until it is removed) of scan `index`
  // (1 to the list's size) of `scans`: its active points in order, cut at the label gaps. A
  // point whose colour is (99, 99, 99, 99) marks one end of a gap; with the marks g1 < g2 <
  // ... < g2m the pieces are points 1 to g1, g2 to g3, ..., g2m to the last, the stretch
  // within each pair left out (an odd number of marks counts as none). Each piece of at
  // least two distinct points is a wire (consecutive equal points are one vertex).
  // `constructionLimit` is recorded on the body (VOQDftConstructionLimit) and changes
  // nothing else. Null for an index out of range, a cell that is no scan, a null factory, a
  // scan that gives no piece, or when the body cannot be made. O(points).
  static VOQBody* CreatePolylineFromScan(const VOQListPtrVOQCldCell& scans, int index, VOQGeoFactory* factory,
                                         double constructionLimit);
  // Gathers point bodies: the vertices of `from` (a body of isolated vertices only, such as
  // VOQCldTopPortage::CreateTopPoint makes) become isolated vertices of `into`, and `from` is
  // removed from `factory` (flag 1). S_OK; E_INVALIDARG, nothing changed, for a null
  // argument, from == into, a `from` holding triangles or domains, or a `from` that is not in
  // `factory`.
  static HRESULT AddDomainAndRemoveBody(VOQGeoFactory* factory, VOQBody* from, VOQBody* into);

  // One integer of a colour: red, green, blue and alpha from the most significant byte down;
  // a component outside 0 to 255 counts as 0. DecodeRGB gives the four components back.
  static int EncodeRGB(int red, int green, int blue, int alpha);
  static void DecodeRGB(int rgba, int& red, int& green, int& blue, int& alpha);
};
