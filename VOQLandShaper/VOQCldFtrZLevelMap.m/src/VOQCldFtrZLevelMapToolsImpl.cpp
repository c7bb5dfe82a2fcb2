/*
 * Makes two kinds of new body from the curves of a Z-level map: one for taking the map apart, one
 * holding the shown curves. Both methods fetch the result body through ResultBody, which also
 * traces the call, and both leave out label-gap points. The first works by selecting points in the
 * result body itself, so the selection has to be cleared before each copy and at the end. The
 * second builds its scans one by one in the result body's container and does not touch the
 * selection.
 */
#include "VOQCldFtrZLevelMapToolsImpl.h"

#include <algorithm>
#include <cmath>

#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldTolerance.h"
#include "VOQCldTopServices.h"
#include "VOQCldZLevelMapLabelGap.h"
#include "VOQCloudSmartDuplicateOper.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldZLevelMap.h"
#include "VOQZEKOutput.h"

VOQModuleClass(VOQCldFtrZLevelMapToolsImpl, VOQICldTools, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQICldTools, VOQCldFtrZLevelMapToolsImpl)

namespace {

// The selection value that marks the points of one set for its copy.
constexpr unsigned int kSelected = 0xFFFFFFFFu;

// The trace line of `operation`, then the feature's interface and result body (null when the
// extension reaches no Z-level map or the map has no result).
VOQCldBody* ResultBody(VOQBaseUnknown* tools, const char* operation, VOQICldZLevelMap_var& map) {
  VOQZEKOutput::GetOut() << "VOQCldFtrZLevelMapToolsImpl::" << operation << "\n";
  map = tools;
  return map ? VOQCldGenServices::GetCldBody(VOQISpecObject_var(map)) : nullptr;
}

bool HasPoints(const VOQCldSetOfScans& set) {
  for (int k = 1; k <= set.GetNbScans(); ++k)
    if (set.GetScan(k) && set.GetScan(k)->GetNbPoints(1) > 0) return true;
  return false;
}

// The copy of the set's points but its label gaps, or null.
VOQCldBody* DuplicateWithoutGaps(VOQCldBody& body, const VOQCldSetOfScans& set) {
  // Clears the values left by an earlier copy; without this the points of the first set would be
  // copied again with those of the second.
  body.Prepare();
  for (int k = 1; k <= set.GetNbScans(); ++k) {
    const VOQCldScan* scan = set.GetScan(k);
    if (!scan) continue;
    for (int j = 1; j <= scan->GetNbPoints(0); ++j)
      if (const int r = scan->GetPointId(j); r > 0 && !VOQCldZLevelMapLabelGap::IsGapPoint(*scan, j))
        body.SetPointSelection(r, kSelected);
  }
  VOQCloudSmartDuplicateOper duplicate(&body, kSelected);
  duplicate.SetOption(1);
  return SUCCEEDED(duplicate.Run()) ? duplicate.GetResult() : nullptr;
}

}  // namespace

VOQCldFtrZLevelMapToolsImpl::VOQCldFtrZLevelMapToolsImpl() { SetBodyOwnership(1); }

VOQCldFtrZLevelMapToolsImpl::~VOQCldFtrZLevelMapToolsImpl() = default;

VOQCldBody* VOQCldFtrZLevelMapToolsImpl::GetCldBodyToDisassemble() {
  VOQICldZLevelMap_var map;
  VOQCldBody* body = ResultBody(this, "GetCldBodyToDisassemble", map);
  if (!body) return nullptr;
  VOQListPtrVOQCldCell sets;
  body->GetAllCells(sets, VOQCldSetOfScans::TypeCode, 1);
  if (sets.Size() != 2) return nullptr;

  VOQCldBody* result = nullptr;
  for (int s = 1; s <= 2; ++s) {
    auto* set = static_cast<VOQCldSetOfScans*>(sets[s]);
    if (!set || !HasPoints(*set)) continue;
    VOQCldBody* copy = DuplicateWithoutGaps(*body, *set);
    if (!copy) continue;
    // The first copy becomes the result and a later one gives its cells to it. When one set is
    // empty or its copy fails, the other still comes back alone.
    if (!result) {
      result = copy;
      continue;
    }
    VOQListPtrVOQCldCell copied;
    copy->GetAllCells(copied, VOQCldSetOfScans::TypeCode, 1);
    for (int k = 1; k <= copied.Size(); ++k) result->AddCell(copied[k]);
  }
  // Each copy was selected on its own: no value is left behind for the next walk.
  body->Prepare();
  return result;
}

VOQCldBody* VOQCldFtrZLevelMapToolsImpl::GetCldBodyToExtract() {
  VOQICldZLevelMap_var map;
  VOQCldBody* body = ResultBody(this, "GetCldBodyToExtract", map);
  if (!body) return nullptr;
  const double tolerance = VOQCldTolerance::TolG0(body->GetFactory());
  VOQListPtrVOQCldCell scans;
  body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
  const int c = scans.Size();
  if (c == 0) return nullptr;
  VOQGeoFactoryProtected* container = VOQCldTopServices::GetRUZContainer(body);
  if (!container) return nullptr;

  int mode = -1;
  map->GetDisplayMode(mode);
  VOQRawCollint types;
  VOQRawColldouble levels;
  map->GetLevelType(types);
  map->GetLevel(levels);
  // Level and type are read with the same index k below, so lists of different length are refused
  // before a new body is made.
  if (types.Size() != levels.Size()) return nullptr;
  int majors = 0, minors = 0;
  map->GetMajorScansCount(majors);
  map->GetMinorScansCount(minors);
  const int n = majors + minors;
  double filter = 0.0;
  map->GetLevelFilter(filter);
  int major[3] = {0, 0, 0}, minor[3] = {0, 0, 0};
  map->GetMajorPlaneColor(major[0], major[1], major[2]);
  map->GetMinorPlaneColor(minor[0], minor[1], minor[2]);
  // Keeps k inside both lists in the loop. With 3 majors and 4 minors n is 7: 14 scans need 7
  // types, while 5 scans need 5.
  if (std::min(c, n) != types.Size()) return nullptr;
  VOQCldBody* extracted = container->CreateCldBody(body);
  if (!extracted) return nullptr;

  // With n = 7 and c = 14, i runs from 8 to 14 and k from 1 to 7. With c = 10, a cut-off second
  // run, i stops at 10 and k at 3.
  const bool doubled = c > n;
  for (int i = doubled ? n + 1 : 1; i <= (doubled ? std::min(c, 2 * n) : c); ++i) {
    auto* scan = static_cast<VOQCldScan*>(scans[i]);
    const int k = doubled ? i - n : i;
    const bool isMajor = doubled ? k <= majors : types[k] == 1;
    const double level = levels[k];
    if (!(mode & 4) || !(mode & (isMajor ? 16 : 64))) continue;
    if ((mode & 16384) && !(std::fabs(level - filter) <= tolerance)) continue;
    if (!scan || scan->GetNbPoints(1) == 0) continue;

    VOQUnicodeString name;
    name.BuildFromNum(level, "%g");
    const int* kind = isMajor ? major : minor;
    unsigned char rgb[3] = {static_cast<unsigned char>(kind[0]), static_cast<unsigned char>(kind[1]),
                            static_cast<unsigned char>(kind[2])};
    if (VOQCldCellAttributes* own = VOQCldCellAttributes::GetCellAttributes(scan, 0)) {
      own->GetCellName(name);
      own->GetCellColor(rgb[0], rgb[1], rgb[2]);
    }

    VOQCldScan* copy = container->CreateCldScan(body);
    if (!copy) continue;
    for (int j = 1; j <= scan->GetNbPoints(0); ++j) {
      // Points are taken over by their identifier, in scan order, so the copy refers to existing
      // points instead of making new ones from coordinates.
      const int r = scan->GetPointId(j);
      if (r > 0 && scan->IsPointActive(j) && !VOQCldZLevelMapLabelGap::IsGapPoint(*scan, j))
        copy->AppendPointReference(r);
    }
    VOQMathPlane plane;
    if (scan->IsPlanar(plane, tolerance)) copy->SetPlane(plane);
    if (VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(copy, 1)) {
      attributes->SetCellColor(rgb[0], rgb[1], rgb[2]);
      attributes->SetCellName(name);
    }
    copy->Complete();
    extracted->AddCell(copy);
  }
  // The filter may have dropped the curves, or they may hold gap points alone. The empty body is
  // then taken out of the container, where it would otherwise stay behind although the caller gets
  // null.
  if (extracted->GetNbPoints(1) == 0) {
    container->Remove(extracted, 1);
    return nullptr;
  }
  extracted->Complete();
  return extracted;
}
