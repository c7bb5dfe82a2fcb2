#pragma once
// The build of the refine-terrain feature: VOQIBuild as a BOA code extension of
// "TrnRefineTerrain", on the cloud-feature layer's build sequence (command
// "VOQTrnRefineTerrainUICmd", with report).
//
// BuildCldBody densifies the terrain's single mesh cell with the points of the input clouds
// and answers a new cloud body holding the enriched mesh. In order:
//   - no factory, topological data, protected factory or VOQITrnRefineTerrain: null;
//   - the clouds (at least one), the mesh and its cloud body, and the clouds merged into one
//     body (one cloud: its own body; several: a work body of the factory, removed at the
//     end): when any is missing, the common message of error code 4 and null;
//   - points repeated within the G0 resolution R among the merged clouds: the message
//     "DuplicatedPoints" of catalog "VOQTrnRefineTerrainFtr" and null (no enrichment);
//   - survey, threshold, threshold activity, normal projection and, when the normal
//     projection is off, the direction's components (a direction of length 0 fails): a
//     failed read gives null without message;
//   - a mesh body with other than one polygon cell: the message "MultiCellMesh" and null;
//   - the enrichment (VOQCldMeshEnrichment) of the cell with the merged points at the
//     factory's tolerance length, under the threshold when the activity is on (a negative
//     threshold means none), along the normals or along the direction as read (not
//     normalised); nothing to hand over, or no operator, seed or cloud: null;
//   - a new body with one polygon cell filled with the enriched mesh, its unused vertices
//     removed and the cell compacted (no cell could be made: the empty body is the result);
//   - when "Survey" is on, a survey attribute with every vertex 0; then, cloud by cloud in
//     the order of "Cloud" (entries without cloud or without body skipped), every vertex at
//     the place of a cloud point (pixel partition at R) takes that cloud's symbol and colour
//     and, when the attribute exists, the survey mark 1; a later cloud overwrites an
//     earlier one;
//   - the cell is listed and the body completed; the survey marks of the input cell are
//     carried over (VOQCldSurveyPntAttr::TransferSurveyPointsAttributes).
// The clouds are walked by their index in "Cloud", the index that the feature's colour and
// symbol accessors take, so each cloud's points get that cloud's colour even when an
// earlier cloud is gone.
// Cost: O(V + T + n) expected for a mesh of V vertices and T triangles and n cloud points,
// plus the enrichment's.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQTrnRefineTerrainFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnRefineTerrainFtrBuild)
 public:
  VOQTrnRefineTerrainFtrBuild();
  ~VOQTrnRefineTerrainFtrBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
};
