/*
 * Makes new datum features from a cloud body supplied by a derived class, one per set of scans or
 * one for the whole body. Points are marked in the source body, the marked points are copied, and
 * the copy is placed in a new feature. The default body getters return null, which makes both
 * tools fail.
 */
#include "VOQCldFtrBaseToolsImpl.h"

#include "VOQCldGenServices.h"
#include "VOQCldSetOfScans.h"
#include "VOQCloudSmartDuplicateOper.h"
#include "VOQGeoFactory.h"
#include "VOQICldFactory.h"

VOQImplementClass(VOQCldFtrBaseToolsImpl, TypeOfClass_CodeExtension, VOQICldTools, "")

namespace {

// The selection value the tools mark the points to copy with.
constexpr unsigned int kSelected = 1;

// Cell point numbers are translated to body point ids, and inactive points are left unmarked, so
// the copy omits them.
void Select(VOQCldBody& body, const VOQCldUniCell& cell) {
  for (int i = 1; i <= cell.GetNbPoints(0); ++i)
    if (cell.IsPointActive(i)) body.SetPointSelection(cell.GetPointId(i), kSelected);
}

// The copy of the points marked in `body`, or null.
VOQCldBody* Duplicate(VOQCldBody& body) {
  VOQCloudSmartDuplicateOper duplicate(&body, kSelected);
  duplicate.SetOption(1);
  return SUCCEEDED(duplicate.Run()) ? duplicate.GetResult() : nullptr;
}

void RemoveFromFactory(VOQCldBody* body) {
  if (VOQGeoFactory* factory = body ? body->GetFactory() : nullptr) factory->Remove(body, 1);
}

// A new datum feature beside `feature` holding `body`, or null.
VOQISpecObject_var Place(const VOQISpecObject_var& feature, VOQCldBody* body) {
  VOQICldFactory_var factory;
  // The factory getter returns a counted interface, so Attach takes that reference over.
  factory.Attach(VOQCldGenServices::GetCldFactory(feature));
  return factory ? factory->CreateDatumFeature(body) : nullptr;
}

}  // namespace

VOQCldBody* VOQCldFtrBaseToolsImpl::GetCldBodyToDisassemble() { return nullptr; }
VOQCldBody* VOQCldFtrBaseToolsImpl::GetCldBodyToExtract() { return nullptr; }

HRESULT VOQCldFtrBaseToolsImpl::Disassemble(VOQListValVOQISpecObject_var& created) {
  created.RemoveAll();
  VOQCldBody* body = GetCldBodyToDisassemble();
  if (!body) return E_FAIL;
  const VOQISpecObject_var feature(GetImpl());
  VOQListPtrVOQCldCell sets;
  body->GetAllCells(sets, VOQCldSetOfScans::TypeCode, 1);
  for (int i = 1; i <= sets.Size(); ++i) {
    body->Prepare();
    auto* set = static_cast<VOQCldSetOfScans*>(sets[i]);
    for (int k = 1; k <= set->GetNbScans(); ++k) Select(*body, *set->GetScan(k));
    VOQCldBody* copy = Duplicate(*body);
    // A failed copy skips only this set; the shortfall shows in the final status.
    if (!copy) continue;
    VOQISpecObject_var made = Place(feature, copy);
    if (made) created.Append(made);
    else RemoveFromFactory(copy);
  }
  body->Prepare();
  if (ownership_ == 1) RemoveFromFactory(body);
  if (created.Size() == 0) return E_FAIL;
  // With three sets, three features give S_OK, two give S_FALSE and none gives E_FAIL.
  return created.Size() == sets.Size() ? S_OK : S_FALSE;
}

HRESULT VOQCldFtrBaseToolsImpl::Extract(VOQISpecObject_var& created) {
  created = nullptr;
  VOQCldBody* body = GetCldBodyToExtract();
  if (!body) return E_FAIL;
  VOQCldBody* placed = body;
  // Ownership 1 lets the body itself go into the feature; otherwise a copy is placed and the
  // source stays with its holder.
  if (ownership_ != 1) {
    body->Prepare();
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldUniCell::TypeCode, 0);
    for (int i = 1; i <= cells.Size(); ++i) Select(*body, *static_cast<VOQCldUniCell*>(cells[i]));
    placed = Duplicate(*body);
    body->Prepare();
    if (!placed) return E_FAIL;
  }
  created = Place(VOQISpecObject_var(GetImpl()), placed);
  if (created) return S_OK;
  // No feature holds the body at this point, so it is taken out of its factory instead of being
  // left there.
  RemoveFromFactory(placed);
  return E_FAIL;
}
