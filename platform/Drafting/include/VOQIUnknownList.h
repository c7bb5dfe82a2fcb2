#pragma once
// A list of counted objects that the host's drafting hands between a generation and the
// objects it generates (symbolic representations, generated items, views). Items are
// numbered from 1; the list holds one reference on each.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIUnknownList : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIUnknownList)
 public:
  // The number of items; E_INVALIDARG for a null output.
  virtual HRESULT Count(int* count) = 0;
  // Item i (1 to Count), counted for the caller; E_INVALIDARG, *item null, outside or for a
  // null output.
  virtual HRESULT Item(int i, VOQBaseUnknown** item) = 0;
  // Appends `item`, taking a reference of the list's own; E_INVALIDARG for null.
  virtual HRESULT Add(VOQBaseUnknown* item) = 0;
};
VOQDeclareHandle(VOQIUnknownList);
