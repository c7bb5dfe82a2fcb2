#pragma once
// The generation request of the Z-level map ("VOQCldZLevelMap") for the host's drafting:
// VOQIDftGenRequest and VOQIDftPublicGenRequest through two kept ties (kind 7) on one
// implementation object per feature. It draws what the map's build stored (scan cells of the
// result body, level types and levels, spot points, label anchors); it never runs the build.
//
// One generation of a view:
// 1. GetTmpGeometryImpl: temporary bodies in the feature's geometric factory, each a result
//    with its style: one polyline per shown level curve (cut at its label gaps), one body
//    gathering the shown spot points (their symbol and colour), and, outside test mode, one
//    point body per spot point and per label anchor, which the drafting draws as positions.
// 2. GetSymbolicRepImpl (XY-plane views only): one altitude text per shown label and spot
//    point, where the drafting drew the point bodies of step 1 (test mode: at the model x, y).
// 3. ReleaseTmpGeomety: every body of step 1 leaves the factory.
//
// Styles, in increasing precedence: built-in defaults, the feature's settings, and the
// drafting standard's values under "Cloud.ZLevelMap" (read through the feature's parameter
// access). Curves with neither display context on are drawn; texts are not.
//
// Level curve i is scan cell i of the result body; a body holding twice as many scan cells
// as there are level types holds two sets, and curve i is then cell i + M (M half the cells).
//
// Texts show the level minus the origin's altitude (the geolocation's Z is not added), in the
// user's unit of length, with the label or spot-point decimals ("12.50"; a whole value
// without decimals, "12"). Spot-point texts stand `PeaksAnnotOffset` away from their point
// in the direction `PeaksAnnotAngle` (degrees).
//
// Test mode: on when the environment variable "QTB_UVT_IN" exists (read once per process) and
// the host's recorder, if any, neither replays nor captures; fixed for the object's life.
//
// Diagnostics go to the host's assertion record with this module's path and the line; each
// operation writes its qualified name to the host's debug stream.
#include "VOQCldFtrBaseDftGenRequest.h"
#include "VOQGeoFactory.h"
#include "VOQIDftGenGeomAccess.h"
#include "VOQOmbObjectInContext.h"
#include "VOQRegistrationKit.h"

class VOQBody;
class VOQIDftGenParamAccess;

class VOQCldFtrZLevelMapDftGenRequest : public VOQCldFtrBaseDftGenRequest {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapDftGenRequest)
 public:
  // Reads the test mode and takes the geometric factory of the feature's part (a missing
  // link is reported and leaves no factory).
  VOQCldFtrZLevelMapDftGenRequest();
  ~VOQCldFtrZLevelMapDftGenRequest() override;

  // The temporary geometry of one generation: S_OK with `*count` results in a new array
  // (new[], the caller's; null for 0). E_INVALIDARG for null outputs; E_FAIL without the
  // map's interface, factory or result body, or when the level types fit neither the scan
  // cells nor half of them (outputs untouched); the display flags' failure as it is;
  // E_UNEXPECTED, no results, without algorithm configuration, when the spot-point body
  // cannot be made, for label lists of different lengths or a label level out of range (the
  // bodies made stay listed until the release). Bodies of an earlier generation that was not
  // released are removed first.
  HRESULT GetTmpGeometryImpl(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override;
  // Removes the bodies of the generation from the factory and empties the lists: S_OK;
  // E_UNEXPECTED (lists untouched) without factory.
  HRESULT ReleaseTmpGeomety() override;
  // Removes the bodies of `list` that `factory` still holds and empties the list: S_OK;
  // E_UNEXPECTED without factory.
  HRESULT RemoveTmpGeometry(VOQGeoFactory_var& factory, VOQListPtrVOQGeometry& list);

  // The altitude texts of one generation, made with `factory` for `kind` and appended to
  // `*list`. S_OK with no text for a view off the XY plane; E_FAIL without context,
  // factory, the map's interface or the font list, or when the colour map is on and the
  // level types fit no scan-cell count; E_UNEXPECTED when the geometry access cannot be
  // reached outside test mode. Otherwise the status of the last step that set one; a text
  // whose position, clipping, level or representation fails is skipped.
  HRESULT GetSymbolicRepImpl(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                             VOQIUnknownList** list) override;

  // The position of the point body `point` in the view: its model point in test mode; else x
  // and y of what the drafting generated from its vertex (which is handed back to the view,
  // no longer needed), z of the model point. S_OK; S_FALSE when nothing was generated from
  // it; E_UNEXPECTED (reported) for a missing link, the geometry access's failure as it is.
  static HRESULT GetPointPositionInView(bool testMode, VOQIDftGenGeomAccess* access,
                                        const VOQOmbObjectInContext_var& object, VOQBody* point, double position[3]);

 private:
  // The offset from level curve i to its scan cell: 0 when the counts agree, M = cells / 2
  // when the level types fill half of them; E_FAIL otherwise.
  static HRESULT PairScanCells(int nbLevelTypes, int nbScanCells, int& offset);
  // Whether an item is shown by the display flags: the one display context's flag when one
  // context is on, either's when both are, `neither` when no context is.
  static bool Shown(bool first, bool second, bool inFirst, bool inSecond, bool neither);
  // The drafting standard's boolean `key` replaces `value` only when it is read.
  static void ReadSwitch(const char* key, bool& value, VOQIDftGenParamAccess* access);

  bool testMode_;
  VOQGeoFactory_var factory_;
  // One point body per spot point and per label anchor of the last generation, in the order
  // of PeaksType and AnnotAnchorX; owned by the factory.
  VOQListPtrVOQGeometry spotPoints_;
  VOQListPtrVOQGeometry labelAnchors_;
};
