#pragma once
// The build of the break-lines feature: copies the terrain mesh and inserts every scan of the
// feature into the copy as break lines (VOQCldBreakLinesOper); the copy is the result.
//
// BuildCldBody(factory, topData, message):
// - No factory or topological data, or a feature without VOQICldBreakLines: message of error
//   code 1 (InvalidFeature), no body, nothing else.
// - Error code 13 (ComputationFailed), no body: the mesh or the scans cannot be read, a scan
//   whose cloud body exists lists no scan cell, the scans hold no scan cell at all, or the
//   mesh cannot be copied (no mesh: a null mesh gives no copy).
// - Error code 13 with the copy of the mesh, without break lines: an empty scan list.
// - Otherwise the copy of the mesh's cloud body (VOQCldTopServices::CopyMesh) after one run of
//   the operator per scan whose cloud body exists, in list order; scans without cloud body
//   are skipped. When the operator cannot be allocated, the copy comes back unchanged.
// After the first case, a feature that answers VOQICldFeatToCmdGateway receives one integer:
// the point count of the copy (active points, before any break line), 0 without copy.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrBreakLinesBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQCldFtrBreakLinesBuild)
 public:
  VOQCldFtrBreakLinesBuild();
  ~VOQCldFtrBreakLinesBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
};
