#pragma once
// The geometry that the drafting generated in a view, reached from the model elements it
// was generated from.
#include "VOQBaseUnknown.h"
#include "VOQIUnknownList.h"
#include "VOQOmbObjectInContext.h"
#include "VOQVar.h"

class VOQIDftGenGeomAccess : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenGeomAccess)
 public:
  // The items the view holds that were generated from `element` (a cell of a body the
  // generation drew: the vertex cell of a point body gives its 2D point, IDMPoint2D) in the
  // context `context` (an empty handle: the part itself), that answer `iid`
  // (VOQBaseUnknown::ClassId() for any): S_OK with a new list, counted for the caller;
  // S_FALSE with *items null when the view holds none; E_INVALIDARG for a null element or
  // output.
  virtual HRESULT GetGeneratedItems(const IID& iid, VOQBaseUnknown* element, const VOQOmbObjectInContext_var& context,
                                    VOQIUnknownList** items) = 0;
  // Takes a generated item out of the view once its generator no longer needs it: the
  // drawing does not show it and GetGeneratedItems no longer answers it. `flag` 0 leaves no
  // trace for the undo of the view (the only value the stand-in knows; it keeps no undo).
  // S_OK; S_FALSE when the view does not hold the item; E_INVALIDARG for a null item.
  virtual HRESULT RemoveGeneratedItem(const VOQBaseUnknown_var& item, int flag) = 0;
};
VOQDeclareHandle(VOQIDftGenGeomAccess);
