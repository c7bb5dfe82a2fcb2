/*
 * Keeps objects in the order added, with one reference per entry until the list is destroyed; Item
 * gives the caller a further reference to release.
 */
#include "VOQUnknownList.h"

VOQImplementClass(VOQUnknownList, TypeOfClass_Implementation, VOQIUnknownList, "")

VOQUnknownList* VOQUnknownList::Create() {
  // The object model's allocator answers null when memory is exhausted.
  return new VOQUnknownList();
}

VOQUnknownList::~VOQUnknownList() {
  for (VOQBaseUnknown* item : items_) item->Release();
}

HRESULT VOQUnknownList::Count(int* count) {
  if (!count) return E_INVALIDARG;
  *count = static_cast<int>(items_.size());
  return S_OK;
}

HRESULT VOQUnknownList::Item(int i, VOQBaseUnknown** item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  // Positions start at 1: with three items, 1 reads items_[0] and 3 reads items_[2], while 0 and 4
  // fail with a null output.
  if (i < 1 || i > static_cast<int>(items_.size())) return E_INVALIDARG;
  *item = items_[static_cast<std::size_t>(i - 1)];
  (*item)->AddRef();
  return S_OK;
}

HRESULT VOQUnknownList::Add(VOQBaseUnknown* item) {
  if (!item) return E_INVALIDARG;
  item->AddRef();
  items_.push_back(item);
  return S_OK;
}
