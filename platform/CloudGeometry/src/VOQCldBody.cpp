/*
 * Keeps the cells of a cloud body in two lists and answers queries by walking them. owned_ holds
 * the reference that Own takes over, while listed_ holds a further reference to each cell that is
 * part of the body's content. Point queries go through Walk(0), which also reaches the scans
 * inside listed sets, and then pick out the VOQCldUniCell cells. AddCell and RemoveCell clear
 * complete_ when they change the content, and Complete sets it again.
 */
#include "VOQCldBody.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "VOQCldCloud.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfPointsD.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldUniCell.h"
#include "VOQCldVectors.h"

VOQImplementClass(VOQCldBody, TypeOfClass_Implementation, VOQGeometry, "VOQCldBody")

namespace {
// GetAllCells and GetNbCells accept these codes alone, so a new cell class stays unknown to both
// until its code is added here.
bool IsCellTypeCode(unsigned int code) {
  switch (code) {
    case VOQCldCell::TypeCode:
    case VOQCldUniCell::TypeCode:
    case VOQCldCloud::TypeCode:
    case VOQCldScan::TypeCode:
    case VOQCldPolygon::TypeCode:
    case VOQCldVectors::TypeCode:
    case VOQCldSetOfScans::TypeCode:
      return true;
    default:
      return false;
  }
}
}  // namespace

VOQCldBody::VOQCldBody(VOQGeoFactory* factory) : VOQGeometry(MetaObject()->GetName(), factory) {}

VOQCldBody::~VOQCldBody() {
  // Both lists are emptied before the first Release, so a call back into the body during a release
  // meets no cell that is going away.
  std::vector<VOQCldCell*> listed, owned;
  listed.swap(listed_);
  owned.swap(owned_);
  for (VOQCldCell* c : listed) c->Release();
  // Cells that outlive the body (held elsewhere) forget it.
  for (VOQCldCell* c : owned) {
    c->body_ = nullptr;
    c->Release();
  }
  if (store_) store_->Release();
}

// Takes over the caller's reference without adding one; the destructor gives it back.
void VOQCldBody::Own(VOQCldCell* cell) { owned_.push_back(cell); }

VOQCldCell* VOQCldBody::AddCell(VOQCldCell* cell) {
  if (!cell) return nullptr;
  // A cell is listed once, with one reference; adding it again leaves the list and complete_ as
  // they are.
  if (std::find(listed_.begin(), listed_.end(), cell) == listed_.end()) {
    cell->AddRef();
    listed_.push_back(cell);
    complete_ = false;
  }
  return cell;
}

HRESULT VOQCldBody::RemoveCell(VOQCldCell* cell) {
  if (!cell) return E_INVALIDARG;
  bool removed = false;
  // Out of the listed sets first, while the scan is still held by the list.
  if (auto* scan = dynamic_cast<VOQCldScan*>(cell)) {
    // RemoveScan stands before the || so that it runs for each listed set, even after one of them
    // has already given up the scan.
    for (VOQCldCell* c : listed_)
      if (auto* set = dynamic_cast<VOQCldSetOfScans*>(c))
        removed = set->RemoveScan(scan) == S_OK || removed;
  }
  // Releases wait until the end, because a set that has just left the list is still read for its
  // scans.
  std::vector<VOQCldCell*> unlisted;
  auto unlist = [&](VOQCldCell* c) {
    auto it = std::find(listed_.begin(), listed_.end(), c);
    if (it == listed_.end()) return;
    listed_.erase(it);
    unlisted.push_back(c);
  };
  unlist(cell);
  if (auto* set = dynamic_cast<VOQCldSetOfScans*>(cell))
    for (int i = 1; i <= set->GetNbScans(); ++i) unlist(set->GetScan(i));
  removed = removed || !unlisted.empty();
  for (VOQCldCell* c : unlisted) c->Release();
  if (removed) complete_ = false;
  return removed ? S_OK : S_FALSE;
}

std::vector<VOQCldCell*> VOQCldBody::Walk(int option) const {
  if (option != 0) return listed_;
  std::vector<VOQCldCell*> cells;
  // A scan can be listed itself and also belong to a listed set. It keeps its first place and is
  // counted once: a list of A and a set of A and B gives A, the set, B.
  std::unordered_set<const VOQCldCell*> seen;
  auto visit = [&](VOQCldCell* c) {
    if (seen.insert(c).second) cells.push_back(c);
  };
  for (VOQCldCell* c : listed_) {
    visit(c);
    if (auto* set = dynamic_cast<VOQCldSetOfScans*>(c))
      for (int i = 1; i <= set->GetNbScans(); ++i) visit(set->GetScan(i));
  }
  return cells;
}

bool VOQCldBody::IsListed(const VOQCldCell* cell, int option) const {
  const std::vector<VOQCldCell*> cells = Walk(option);
  return cell && std::find(cells.begin(), cells.end(), cell) != cells.end();
}

HRESULT VOQCldBody::GetAllCells(VOQListPtrVOQCldCell& cells, unsigned int typeCode, int option) const {
  // Emptied before the code is checked, so a refused call leaves no earlier result behind.
  cells.RemoveAll();
  if (!IsCellTypeCode(typeCode)) return E_INVALIDARG;
  for (VOQCldCell* c : Walk(option))
    if (c->IsOfType(typeCode)) cells.Append(c);
  return S_OK;
}

int VOQCldBody::GetNbCells(unsigned int typeCode, int option) const {
  if (!IsCellTypeCode(typeCode)) return 0;
  int n = 0;
  for (VOQCldCell* c : Walk(option)) n += c->IsOfType(typeCode) ? 1 : 0;
  return n;
}

HRESULT VOQCldBody::Complete() {
  for (VOQCldCell* c : Walk(0))
    if (!c->IsComplete()) c->Complete();
  complete_ = true;
  return S_OK;
}

VOQMathBox VOQCldBody::GetBoundingBox() const {
  VOQMathBox box;
  for (VOQCldCell* c : Walk(0)) box.AddInside(c->GetBoundingBox());
  return box;
}

// The option goes to the cells to choose which points count; the walk itself reaches the scans of
// sets in either case.
int VOQCldBody::GetNbPoints(int option) const {
  int n = 0;
  for (VOQCldCell* c : Walk(0))
    if (auto* u = dynamic_cast<VOQCldUniCell*>(c)) n += u->GetNbPoints(option);
  return n;
}

HRESULT VOQCldBody::GetPointIdentifiers(int& count, int*& ids) const {
  std::vector<int> all;
  for (VOQCldCell* c : Walk(0)) {
    auto* u = dynamic_cast<VOQCldUniCell*>(c);
    if (!u) continue;
    for (int i = 1; i <= u->GetNbPoints(0); ++i)
      if (u->IsPointActive(i)) all.push_back(u->GetPointId(i));
  }
  count = static_cast<int>(all.size());
  ids = nullptr;
  if (all.empty()) return S_OK;
  // The caller receives this array and frees it with delete[]; a body without active points gives
  // count 0 and null instead.
  ids = new int[all.size()];
  std::copy(all.begin(), all.end(), ids);
  return S_OK;
}

HRESULT VOQCldBody::GetPointsCoordinates(int count, const int* ids, double*& xyz) const {
  xyz = nullptr;
  if (count < 1 || !ids) return E_FAIL;
  // One pass over the points indexes them by identifier; then each identifier is one look-up.
  std::unordered_map<int, VOQMathPoint> byId;
  for (VOQCldCell* c : Walk(0)) {
    auto* u = dynamic_cast<VOQCldUniCell*>(c);
    if (!u) continue;
    for (int i = 1; i <= u->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      u->GetPoint(i, p);
      // Points with identifier 0 are left out, and emplace keeps the first point in walk order
      // when an identifier repeats.
      if (const int id = u->GetPointId(i)) byId.emplace(id, p);
    }
  }
  // Identifier k fills out[3k] to out[3k + 2], so the second one lands in 3 to 5. One unknown
  // identifier fails the whole request and xyz stays null.
  double* out = new double[3 * static_cast<std::size_t>(count)];
  for (int k = 0; k < count; ++k) {
    auto it = byId.find(ids[k]);
    if (it == byId.end()) {
      delete[] out;
      return E_FAIL;
    }
    it->second.GetCoord(out + 3 * k);
  }
  xyz = out;
  return S_OK;
}

HRESULT VOQCldBody::GetPointCoordinates(int id, double xyz[3]) const {
  if (!xyz || id < 1) return E_FAIL;
  for (VOQCldCell* c : Walk(0)) {
    auto* u = dynamic_cast<VOQCldUniCell*>(c);
    if (!u) continue;
    if (const int i = u->FindPoint(id)) return u->GetPoint(i, xyz);
  }
  return E_FAIL;
}

HRESULT VOQCldBody::Merge(VOQCldBody* other) {
  if (!other || other == this) return E_INVALIDARG;
  // The cells become shared, not moved: the other body keeps its list and its ownership. If it is
  // destroyed first, they live on through the reference taken by AddCell, with a null body_.
  const std::vector<VOQCldCell*> cells = other->listed_;
  for (VOQCldCell* c : cells) AddCell(c);
  return S_OK;
}
