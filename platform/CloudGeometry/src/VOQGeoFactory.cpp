/*
 * Keeps the list of top-level geometries and hands out point identifiers. A geometry enters
 * through Adopt and leaves through Remove or when the factory ends, while a cell is not listed
 * here and is removed through its body. Identifiers come from a counter that only rises, so a
 * removed point's identifier is not used again.
 */
#include "VOQGeoFactory.h"

#include <algorithm>
#include <climits>

#include "VOQCldBody.h"
#include "VOQCldCell.h"

VOQImplementClass(VOQGeoFactory, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQGeoFactory::VOQGeoFactory() = default;

VOQGeoFactory::~VOQGeoFactory() {
  std::vector<VOQGeometry*> geometries;
  geometries.swap(geometries_);
  // Newest first, so a body made from another goes before it.
  for (auto it = geometries.rbegin(); it != geometries.rend(); ++it) {
    (*it)->factory_ = nullptr;
    (*it)->Release();
  }
}

HRESULT VOQGeoFactory::Remove(VOQGeometry* geometry, int) {
  if (!geometry) return E_INVALIDARG;
  if (auto* cell = dynamic_cast<VOQCldCell*>(geometry)) {
    VOQCldBody* body = cell->GetBody();
    if (!body || body->GetFactory() != this) return S_FALSE;
    body->RemoveCell(cell);
    return S_OK;
  }
  auto it = std::find(geometries_.begin(), geometries_.end(), geometry);
  if (it == geometries_.end()) return S_FALSE;
  geometries_.erase(it);
  // The geometry may outlive this release if others hold it, so its link to the factory is cut
  // first.
  geometry->factory_ = nullptr;
  geometry->Release();
  return S_OK;
}

void VOQGeoFactory::GetGeometries(VOQListPtrVOQGeometry& geometries) const {
  geometries.RemoveAll();
  for (VOQGeometry* g : geometries_) geometries.Append(g);
}

bool VOQGeoFactory::Contains(const VOQGeometry* geometry) const {
  return geometry && std::find(geometries_.begin(), geometries_.end(), geometry) != geometries_.end();
}

HRESULT VOQGeoFactory::Adopt(VOQGeometry* geometry) {
  if (!geometry || geometry->GetFactory() != this) return E_INVALIDARG;
  if (Contains(geometry)) return S_FALSE;
  // There is no AddRef: the list takes over the creator's reference, which Remove or the
  // destructor releases.
  geometries_.push_back(geometry);
  return S_OK;
}

int VOQGeoFactory::NewPointIdentifiers(int n) {
  // The last identifier of the block must fit an int. From 2147483640 a block of 8 ends at
  // 2147483647 and is served; a block of 9 returns 0 and leaves the counter alone.
  if (n < 1 || nextPointId_ + n - 1 > INT_MAX) return 0;
  const int first = static_cast<int>(nextPointId_);
  nextPointId_ += n;
  return first;
}
