/*
 * Gives the default answers of a generation request. Most public methods forward to a counterpart
 * without "Public" in its name, so a change to the counterpart shows in both. By default,
 * dependencies, requests, results and temporary geometry come back empty with S_FALSE, which
 * SUCCEEDED accepts, while the hybrid and light variants return E_NOTIMPL.
 */
#include "VOQDftGenRequestAdpt.h"

VOQImplementClass(VOQDftGenRequestAdpt, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

// The output is cleared, so a caller that tests only SUCCEEDED finds a null list and not an old
// pointer.
HRESULT NoList(VOQIUnknownList** list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  return S_FALSE;
}

// Both outputs are needed and both are cleared, so a caller may loop up to count and delete the
// array without a special case for "nothing".
HRESULT NoResult(VOQDftGenResult** results, int* count) {
  if (!results || !count) return E_INVALIDARG;
  *results = nullptr;
  *count = 0;
  return S_FALSE;
}

}  // namespace

VOQDftGenRequestAdpt::~VOQDftGenRequestAdpt() = default;

// The key is the module name that the object's metaobject reports; none is stored here.
HRESULT VOQDftGenRequestAdpt::GetKeyOfResponsibleApplication(VOQString& key) {
  key = VOQString(GetMetaObject()->GetModuleName());
  return S_OK;
}

// With the default GetOpenDependencies this gives a null list and S_FALSE.
HRESULT VOQDftGenRequestAdpt::GetPublicOpenDependencies(VOQIUnknownList** dependencies) {
  return GetOpenDependencies(dependencies);
}

HRESULT VOQDftGenRequestAdpt::GetPublicLoadDependencies(VOQIUnknownList** dependencies) { return NoList(dependencies); }

HRESULT VOQDftGenRequestAdpt::GetPublicGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) {
  return GetGenRequest(context, requests);
}

HRESULT VOQDftGenRequestAdpt::GetPublicResults(const VOQDftGenContext* context, VOQDftGenResult** results,
                                               int* count) {
  return GetResults(context, results, count);
}

// The outputs are not touched, so a caller must look at the status before it reads them.
HRESULT VOQDftGenRequestAdpt::GetPublicHybridResults(const VOQDftGenContext*, VOQDftGenResult**, int*) {
  return E_NOTIMPL;
}

HRESULT VOQDftGenRequestAdpt::GetPublicLightResults(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                    int* count) {
  return GetLightResults(context, results, count);
}

// The call runs through GetTemporaryGeometry to GetTmpGeometry, where the default empty answer is
// made.
HRESULT VOQDftGenRequestAdpt::GetPublicTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                         int* count) {
  return GetTemporaryGeometry(context, results, count);
}

HRESULT VOQDftGenRequestAdpt::GetPublicHybridTemporaryGeometry(const VOQDftGenContext*, VOQDftGenResult**, int*) {
  return E_NOTIMPL;
}

// Pairs with GetPublicTemporaryGeometry; the status is that of ReleaseTmpGeomety.
HRESULT VOQDftGenRequestAdpt::ReleasePublicTemporaryGeometry() { return ReleaseTmpGeomety(); }

HRESULT VOQDftGenRequestAdpt::ReleasePublicHybridTemporaryGeometry() { return E_NOTIMPL; }

HRESULT VOQDftGenRequestAdpt::GetPublicSymbolicRepresentations(const VOQDftGenContext* context,
                                                               VOQIDftGenSRFactory* factory, const IID& kind,
                                                               VOQIUnknownList** list) {
  return GetSymbolicRep(context, factory, kind, list);
}

// This is a failure and not an empty result, and GetPublicLightResults hands it on unchanged.
HRESULT VOQDftGenRequestAdpt::GetLightResults(const VOQDftGenContext*, VOQDftGenResult**, int*) { return E_NOTIMPL; }

HRESULT VOQDftGenRequestAdpt::GetTmpGeometry(const VOQDftGenContext*, VOQDftGenResult** results, int* count) {
  return NoResult(results, count);
}

HRESULT VOQDftGenRequestAdpt::GetTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                   int* count) {
  return GetTmpGeometry(context, results, count);
}

// The default geometry is empty, so there is nothing to free. GenerateOne calls this for each
// request, even when the geometry failed, and would record a failure returned from here.
HRESULT VOQDftGenRequestAdpt::ReleaseTmpGeomety() { return S_OK; }

HRESULT VOQDftGenRequestAdpt::GetSymbolicRep(const VOQDftGenContext*, VOQIDftGenSRFactory*, const IID&,
                                             VOQIUnknownList** list) {
  return list ? S_FALSE : E_INVALIDARG;
}

HRESULT VOQDftGenRequestAdpt::GetOpenDependencies(VOQIUnknownList** dependencies) { return NoList(dependencies); }

HRESULT VOQDftGenRequestAdpt::GetGenRequest(const VOQDftGenContext*, VOQIUnknownList** requests) const {
  return NoList(requests);
}

HRESULT VOQDftGenRequestAdpt::GetResults(const VOQDftGenContext*, VOQDftGenResult** results, int* count) const {
  return NoResult(results, count);
}
