/*
 * Groups scans without duplicates and holds one reference on a scan from AddScan until RemoveScan
 * or destruction. Adding or removing a scan calls Touch. The bounding box is gathered from the
 * scans on request, so a scan that changes needs no notice here.
 */
#include "VOQCldSetOfScans.h"

#include <algorithm>

VOQImplementClass(VOQCldSetOfScans, TypeOfClass_Implementation, VOQCldCell, "VOQCldSetOfScans")

VOQCldSetOfScans::VOQCldSetOfScans(VOQCldBody* body) : VOQCldCell(MetaObject()->GetName(), body) {}

VOQCldSetOfScans::~VOQCldSetOfScans() {
  std::vector<VOQCldScan*> scans;
  // The list is emptied before the releases, so code that runs during a Release finds no scan in
  // this set.
  scans.swap(scans_);
  for (VOQCldScan* s : scans) s->Release();
}

HRESULT VOQCldSetOfScans::AddScan(VOQCldScan* scan) {
  if (!scan) return E_INVALIDARG;
  if (Holds(scan)) return S_FALSE;
  scan->AddRef();
  scans_.push_back(scan);
  Touch();
  return S_OK;
}

HRESULT VOQCldSetOfScans::RemoveScan(VOQCldScan* scan) {
  auto it = std::find(scans_.begin(), scans_.end(), scan);
  if (it == scans_.end()) return S_FALSE;
  scans_.erase(it);
  scan->Release();
  Touch();
  return S_OK;
}

VOQCldScan* VOQCldSetOfScans::GetScan(int i) const {
  return (i < 1 || i > GetNbScans()) ? nullptr : scans_[static_cast<std::size_t>(i - 1)];
}

bool VOQCldSetOfScans::Holds(const VOQCldScan* scan) const {
  return scan && std::find(scans_.begin(), scans_.end(), scan) != scans_.end();
}

void VOQCldSetOfScans::GetScans(VOQListPtrVOQCldScan& scans) const {
  scans.RemoveAll();
  for (VOQCldScan* s : scans_) scans.Append(s);
}

VOQMathBox VOQCldSetOfScans::GetBoundingBox() const {
  VOQMathBox box;
  for (const VOQCldScan* s : scans_) box.AddInside(s->GetBoundingBox());
  return box;
}
