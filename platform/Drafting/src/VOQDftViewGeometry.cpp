/*
 * Keeps the points and texts generated for a view, holding one reference on each until it is
 * removed or the geometry is destroyed. Each point is stored with the element it came from, and
 * queries match on that address. Once ForgetElements has run, points stay held but can no longer
 * be found by element.
 */
#include "VOQDftViewGeometry.h"

#include "VOQUnknownList.h"

VOQImplementClass(VOQDftViewGeometry, TypeOfClass_Implementation, VOQIDftGenGeomAccess, "")

VOQDftViewGeometry* VOQDftViewGeometry::Create() { return new VOQDftViewGeometry(); }

VOQDftViewGeometry::~VOQDftViewGeometry() {
  for (Point& p : points_) {
    // Detach comes before Release because callers may still hold the point and keep it alive after
    // this geometry is gone.
    p.point->Detach();
    p.point->Release();
  }
  for (VOQDftGenSRText* text : texts_) text->Release();
}

VOQDftGeneratedPoint* VOQDftViewGeometry::AddPoint(const void* element, const VOQMathPoint2D& at, bool shown,
                                                   VOQSymbolType symbol, const VOQGraphicAttributeSet& attributes) {
  VOQDftGeneratedPoint* point = VOQDftGeneratedPoint::Create(at, this);
  if (!point) return nullptr;
  // The creation reference stays in points_, so the returned pointer is borrowed.
  points_.push_back(Point{point, element, shown, symbol, attributes});
  return point;
}

void VOQDftViewGeometry::AddText(VOQDftGenSRText* text) {
  if (!text) return;
  text->AddRef();
  texts_.push_back(text);
}

void VOQDftViewGeometry::ForgetElements() {
  for (Point& p : points_) p.element = nullptr;
}

HRESULT VOQDftViewGeometry::GetGeneratedItems(const IID& iid, VOQBaseUnknown* element,
                                              const VOQOmbObjectInContext_var&, VOQIUnknownList** items) {
  // Refusing a null element also keeps forgotten points, whose element is null, from matching.
  if (!element || !items) return E_INVALIDARG;
  *items = nullptr;
  VOQIUnknownList_var found;
  for (const Point& p : points_) {
    if (p.element != element) continue;
    void* answer = nullptr;
    if (FAILED(p.point->QueryInterface(iid, &answer)) || !answer) continue;
    VOQBaseUnknown_var item;
    // Attach takes over the reference from QueryInterface, so it is dropped at the end of each
    // pass.
    item.Attach(static_cast<VOQBaseUnknown*>(answer));
    // The list is made at the first match, so no match gives S_FALSE and null.
    if (!found) {
      found.Attach(VOQUnknownList::Create());
      if (!found) return E_OUTOFMEMORY;
    }
    found->Add(item.get());
  }
  if (!found) return S_FALSE;
  *items = found.Detach();
  return S_OK;
}

HRESULT VOQDftViewGeometry::RemoveGeneratedItem(const VOQBaseUnknown_var& item, int) {
  if (!item) return E_INVALIDARG;
  for (auto it = points_.begin(); it != points_.end(); ++it) {
    if (static_cast<VOQBaseUnknown*>(it->point) != item.get()) continue;
    // The pointer is copied first because erase invalidates the iterator.
    VOQDftGeneratedPoint* point = it->point;
    points_.erase(it);
    point->Detach();
    point->Release();
    return S_OK;
  }
  return S_FALSE;
}
