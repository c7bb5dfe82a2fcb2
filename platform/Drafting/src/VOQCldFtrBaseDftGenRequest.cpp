/*
 * Routes a cloud feature's temporary geometry and symbolic representation requests to the two Impl
 * operations, whose versions here answer E_NOTIMPL and leave the outputs untouched. AddText
 * gathers the representations made along the way into the list that is handed back.
 */
#include "VOQCldFtrBaseDftGenRequest.h"

#include "VOQUnknownList.h"

VOQImplementClass(VOQCldFtrBaseDftGenRequest, TypeOfClass_Implementation, VOQDftGenRequestAdpt, "")

VOQCldFtrBaseDftGenRequest::~VOQCldFtrBaseDftGenRequest() = default;

HRESULT VOQCldFtrBaseDftGenRequest::GetTmpGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                   int* count) {
  return GetTmpGeometryImpl(context, results, count);
}

HRESULT VOQCldFtrBaseDftGenRequest::GetSymbolicRep(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory,
                                                   const IID& kind, VOQIUnknownList** list) {
  return GetSymbolicRepImpl(context, factory, kind, list);
}

HRESULT VOQCldFtrBaseDftGenRequest::GetTmpGeometryImpl(const VOQDftGenContext*, VOQDftGenResult**, int*) {
  return E_NOTIMPL;
}

HRESULT VOQCldFtrBaseDftGenRequest::GetSymbolicRepImpl(const VOQDftGenContext*, VOQIDftGenSRFactory*, const IID&,
                                                       VOQIUnknownList**) {
  return E_NOTIMPL;
}

// `*list` must be null or a valid list on entry, since null is what makes the first call create
// it. The list takes its own reference, so the caller still releases `rep`.
HRESULT VOQCldFtrBaseDftGenRequest::AddText(VOQIUnknownList** list, VOQIDftGenSymbolicRep* rep) {
  if (!list || !rep) return E_INVALIDARG;
  if (!*list) {
    *list = VOQUnknownList::Create();
    if (!*list) return E_OUTOFMEMORY;
  }
  return (*list)->Add(rep);
}
