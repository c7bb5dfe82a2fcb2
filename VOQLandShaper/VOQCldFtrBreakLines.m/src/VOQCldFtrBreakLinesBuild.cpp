/*
 * Builds the break-lines body by copying the input mesh and running the operator on that copy for
 * each scan that has a body. The scans are checked before the copy is made. One status code
 * gathers the outcome and becomes the message at the end.
 */
#include "VOQCldFtrBreakLinesBuild.h"

#include <memory>
#include <new>

#include "VOQCldBody.h"
#include "VOQCldBreakLinesOper.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldTopServices.h"
#include "VOQICldBreakLines.h"
#include "VOQICldFeatToCmdGateway.h"

VOQModuleClass(VOQCldFtrBreakLinesBuild, VOQIBuild, "CldBreakLines", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQCldFtrBreakLinesBuild)

VOQCldFtrBreakLinesBuild::VOQCldFtrBreakLinesBuild() : VOQCldFtrBaseBuild("VOQCldFtrBreakLines", true) {}

VOQCldFtrBreakLinesBuild::~VOQCldFtrBreakLinesBuild() = default;

VOQCldBody* VOQCldFtrBreakLinesBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                    VOQUnicodeString& message) {
  VOQISpecObject_var feature = GetFeature();
  VOQICldBreakLines_var breakLines = feature;
  if (!factory || !topData || !breakLines) {
    message = BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature);
    return nullptr;
  }

  // A nonzero code does not by itself mean a null result: an empty scan list sets it and the plain
  // copy is still returned.
  int code = 0;
  int nbPoints = 0;
  VOQCldBody* result = nullptr;
  // The steps from reading the inputs to the operator's runs; a return stops the build with
  // the code set so far.
  const auto build = [&]() {
    VOQISpecObject_var mesh;
    if (FAILED(breakLines->GetMesh(mesh))) {
      code = VOQCldResErrorEnums::ComputationFailed;
      return;
    }
    // A null mesh is an error, but the scans are read all the same; the copy then fails.
    if (!mesh) code = VOQCldResErrorEnums::ComputationFailed;

    VOQListValVOQISpecObject_var scans;
    if (FAILED(breakLines->GetScans(scans))) {
      code = VOQCldResErrorEnums::ComputationFailed;
      return;
    }
    if (scans.Size() == 0) {
      // Without break lines the result is the plain copy, with the error.
      code = VOQCldResErrorEnums::ComputationFailed;
    } else {
      // A scan without a body is skipped, but a body without scan cells stops the build. Bodies
      // with 3 and 2 cells give 5 and go on; scans that all lack a body leave 0 and fail.
      int total = 0;
      for (const VOQISpecObject_var& scan : scans) {
        VOQCldBody* body = VOQCldGenServices::GetCldBody(scan);
        if (!body) continue;
        VOQListPtrVOQCldCell cells;
        body->GetAllCells(cells, VOQCldScan::TypeCode, 0);
        if (cells.Size() == 0) {
          code = VOQCldResErrorEnums::ComputationFailed;
          return;
        }
        total += cells.Size();
      }
      if (total == 0) {
        code = VOQCldResErrorEnums::ComputationFailed;
        return;
      }
    }

    VOQCldBody* copy = nullptr;
    VOQCldPolygon* polygon = VOQCldTopServices::CopyMesh(VOQCldGenServices::GetCldBody(mesh), copy);
    if (!polygon) {
      code = VOQCldResErrorEnums::ComputationFailed;
      return;
    }
    // Counted before the operator runs, so the number describes the copied mesh, not the mesh with
    // break lines.
    nbPoints = polygon->GetNbPoints(1);

    if (std::unique_ptr<VOQCldBreakLinesOper> oper{new (std::nothrow) VOQCldBreakLinesOper()}) {
      oper->LoadMesh(polygon);
      for (const VOQISpecObject_var& scan : scans)
        if (VOQCldBody* body = VOQCldGenServices::GetCldBody(scan)) oper->Run(body);
    }
    // Assigned only here, so every earlier return leaves the result null.
    result = copy;
  };
  build();

  if (code != 0) message = BuildCommonMessage(static_cast<VOQCldResErrorEnums::ErrorCode>(code));
  // The count is sent after a failed build too, as 0 when it stopped before the copy.
  VOQICldFeatToCmdGateway_var gateway = feature;
  if (gateway) {
    VOQRawCollint values;
    values.Append(nbPoints);
    gateway->SendToCommand(values);
  }
  return result;
}
