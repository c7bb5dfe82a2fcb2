/*
 * Builds a new body from the active points whose selection value equals the requested one, with
 * their colours and symbols, the scan planes and the cells' colour and name. Run first refuses
 * bodies it cannot reduce, then hands the listed cells to Duplicator, which remembers what it has
 * copied, and lists the copies in the new body. A listed set of scans is replaced by its scans
 * unless option_ is 1.
 */
#include "VOQCloudSmartDuplicateOper.h"

#include <unordered_map>
#include <vector>

#include "VOQCldCellAttributes.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

namespace {

// Keeps references only, so both bodies and the factory must outlive it. Copies are created for
// the target body but not listed in it; that is left to Run.
class Duplicator {
 public:
  Duplicator(const VOQCldBody& body, unsigned int value, VOQGeoFactoryProtected& factory, VOQCldBody& target)
      : body_(body), value_(value), factory_(factory), target_(target) {}

  // The reduced copy of `cell` (made once), or null when nothing of it is selected. False
  // when a creation failed.
  bool Copy(VOQCldCell* cell, VOQCldCell*& copy) {
    copy = nullptr;
    // Null results are remembered as well, so a cell with nothing selected is not scanned again.
    if (auto it = copies_.find(cell); it != copies_.end()) {
      copy = it->second;
      return true;
    }
    // A cell of no type handled below counts as done with a null copy, and Run then skips it.
    bool made = true;
    if (auto* set = dynamic_cast<VOQCldSetOfScans*>(cell))
      made = CopySet(*set, copy);
    else if (auto* scan = dynamic_cast<VOQCldScan*>(cell))
      made = CopyPoints(*scan, factory_.CreateCldScan(&target_), copy);
    else if (auto* cloud = dynamic_cast<VOQCldCloud*>(cell))
      made = CopyPoints(*cloud, factory_.CreateCldCloud(&target_), copy);
    if (!made) return false;
    copies_.emplace(cell, copy);
    return true;
  }

 private:
  bool CopySet(VOQCldSetOfScans& set, VOQCldCell*& copy) {
    std::vector<VOQCldScan*> scans;
    for (int i = 1; i <= set.GetNbScans(); ++i) {
      VOQCldCell* c = nullptr;
      if (!Copy(set.GetScan(i), c)) return false;
      if (c) scans.push_back(static_cast<VOQCldScan*>(c));
    }
    // The set is created only once its scans are copied, so a set with nothing selected creates
    // nothing and is no failure.
    if (scans.empty()) return true;
    VOQCldSetOfScans* made = factory_.CreateCldSetOfScans(&target_);
    if (!made) return false;
    for (VOQCldScan* s : scans) made->AddScan(s);
    CopyAttributes(set, *made);
    made->Complete();
    copy = made;
    return true;
  }

  bool CopyPoints(const VOQCldUniCell& from, VOQCldUniCell* made, VOQCldCell*& copy) {
    if (!made) return false;
    for (int i = 1; i <= from.GetNbPoints(0); ++i) {
      // The selection is looked up by point id, not by the index i within the cell.
      if (!from.IsPointActive(i) || body_.GetPointSelection(from.GetPointId(i)) != value_) continue;
      VOQMathPoint p;
      from.GetPoint(i, p);
      // The copy numbers its own points: if only points 1 and 3 are selected, i = 3 gives k = 2.
      // Colour and symbol must therefore be set with k.
      const int k = made->AddPoint(p);
      unsigned char rgba[4];
      if (from.GetPointColor(i, rgba[0], rgba[1], rgba[2], rgba[3]) == S_OK)
        made->SetPointColor(k, rgba[0], rgba[1], rgba[2], rgba[3]);
      int symbol = 0;
      if (from.GetPointSymbol(i, symbol) == S_OK && symbol != 0) made->SetPointSymbol(k, symbol);
    }
    // An empty copy stays unlisted in the new body, which is never shown with it.
    if (made->GetNbPoints(0) == 0) return true;
    if (auto* scan = dynamic_cast<const VOQCldScan*>(&from)) {
      VOQMathPlane plane;
      if (scan->GetPlane(plane) == S_OK) static_cast<VOQCldScan*>(made)->SetPlane(plane);
    }
    CopyAttributes(from, *made);
    made->Complete();
    copy = made;
    return true;
  }

  static void CopyAttributes(const VOQCldCell& from, VOQCldCell& to) {
    VOQCldCellAttributes* a = VOQCldCellAttributes::GetCellAttributes(const_cast<VOQCldCell*>(&from), 0);
    if (!a) return;
    unsigned char r = 0, g = 0, b = 0;
    VOQUnicodeString name;
    const bool coloured = a->GetCellColor(r, g, b) != 0;
    const bool named = a->GetCellName(name) != 0;
    if (!coloured && !named) return;
    // Requested only when there is a colour or a name to write, so a plain cell's copy is left
    // alone.
    VOQCldCellAttributes* made = VOQCldCellAttributes::GetCellAttributes(&to, 1);
    if (!made) return;
    if (coloured) made->SetCellColor(r, g, b);
    if (named) made->SetCellName(name);
  }

  const VOQCldBody& body_;
  unsigned int value_;
  VOQGeoFactoryProtected& factory_;
  VOQCldBody& target_;
  std::unordered_map<const VOQCldCell*, VOQCldCell*> copies_;
};

}  // namespace

VOQCloudSmartDuplicateOper::VOQCloudSmartDuplicateOper(VOQCldBody* body, unsigned int value)
    : body_(body), value_(value) {}

HRESULT VOQCloudSmartDuplicateOper::Run() {
  if (!body_ || VOQFaultPoints::Hit("VOQCloudSmartDuplicateOper::Run")) return E_FAIL;
  VOQGeoFactoryProtected* factory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(body_->GetFactory());
  if (!factory) return E_FAIL;
  VOQListPtrVOQCldCell listed;
  body_->GetAllCells(listed, VOQCldCell::TypeCode, 1);
  VOQListPtrVOQCldCell all;
  body_->GetAllCells(all, VOQCldCell::TypeCode, 0);
  for (int i = 1; i <= all.Size(); ++i) {
    // Duplicator copies neither polygons nor vectors, so a selected point in one would be lost
    // silently. The whole run is refused instead, before the new body exists.
    if (!all[i]->IsOfType(VOQCldPolygon::TypeCode) && !all[i]->IsOfType(VOQCldVectors::TypeCode)) continue;
    const auto* cell = static_cast<const VOQCldUniCell*>(all[i]);
    for (int k = 1; k <= cell->GetNbPoints(0); ++k)
      if (cell->IsPointActive(k) && body_->GetPointSelection(cell->GetPointId(k)) == value_) return E_FAIL;
  }

  VOQCldBody* made = factory->CreateCldBody(body_);
  if (!made) return E_FAIL;
  Duplicator duplicator(*body_, value_, *factory, *made);
  bool failed = false;
  for (int i = 1; i <= listed.Size() && !failed; ++i) {
    VOQCldCell* cell = listed[i];
    auto* set = dynamic_cast<VOQCldSetOfScans*>(cell);
    if (set && option_ != 1) {
      for (int k = 1; k <= set->GetNbScans() && !failed; ++k) {
        VOQCldCell* copy = nullptr;
        failed = !duplicator.Copy(set->GetScan(k), copy);
        if (copy) made->AddCell(copy);
      }
      continue;
    }
    VOQCldCell* copy = nullptr;
    failed = !duplicator.Copy(cell, copy);
    if (copy) made->AddCell(copy);
  }
  // An empty selection fails just like a failed creation, and the partly built body is removed.
  // result_ is assigned only on success.
  if (failed || made->GetNbPoints(1) == 0) {
    factory->Remove(made, 1);
    return E_FAIL;
  }
  made->Complete();
  result_ = made;
  return S_OK;
}
