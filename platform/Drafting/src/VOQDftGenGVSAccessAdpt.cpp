/*
 * Reads typed values from a drafting standard under a path that stands before every key.
 * DefineAccess or SetViewForGVSAccess must set the standard first; each attribute read then goes
 * through FullKey, which asks GetPathToObject for the path. The GetPathToObject given here returns
 * E_NOTIMPL, so a read succeeds only where a derived class supplies the path.
 */
#include "VOQDftGenGVSAccessAdpt.h"

#include "VOQDftGenContext.h"

VOQImplementClass(VOQDftGenGVSAccessAdpt, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQDftGenGVSAccessAdpt::~VOQDftGenGVSAccessAdpt() = default;

HRESULT VOQDftGenGVSAccessAdpt::DefineAccess(VOQDftStandard* standard) {
  standard_ = standard;
  return S_OK;
}

// A null view clears the standard, and reads return E_FAIL until another one is set.
HRESULT VOQDftGenGVSAccessAdpt::SetViewForGVSAccess(const VOQDftGenContext* view) {
  return DefineAccess(view ? view->GetStandard() : nullptr);
}

HRESULT VOQDftGenGVSAccessAdpt::GetPathToObject(VOQUnicodeString*) { return E_NOTIMPL; }

// Path "A.B" and key "Color" give "A.B.Color"; a null path leaves the key as it is. On failure
// full is not written.
bool VOQDftGenGVSAccessAdpt::FullKey(const VOQString& key, VOQString& full) {
  if (!standard_) return false;
  VOQUnicodeString path;
  if (FAILED(GetPathToObject(&path))) return false;
  full = path.IsNull() ? key : VOQString(path.str() + "." + key.str());
  return true;
}

HRESULT VOQDftGenGVSAccessAdpt::GetAttribute(const VOQString& key, int& red, int& green, int& blue) {
  VOQString full;
  return FullKey(key, full) ? standard_->GetColor(full, red, green, blue) : E_FAIL;
}

HRESULT VOQDftGenGVSAccessAdpt::GetAttribute(const VOQString& key, int& value) {
  VOQString full;
  return FullKey(key, full) ? standard_->GetInteger(full, value) : E_FAIL;
}

// The int variable selects the int overload; value changes only when that read succeeds.
HRESULT VOQDftGenGVSAccessAdpt::GetAttribute(const VOQString& key, long& value) {
  int read = 0;
  const HRESULT hr = GetAttribute(key, read);
  if (SUCCEEDED(hr)) value = read;
  return hr;
}

HRESULT VOQDftGenGVSAccessAdpt::GetAttribute(const VOQString& key, VOQUnicodeString& value) {
  VOQString full;
  return FullKey(key, full) ? standard_->GetString(full, value) : E_FAIL;
}

HRESULT VOQDftGenGVSAccessAdpt::GetAttribute(const VOQString& key, double& value) {
  VOQString full;
  return FullKey(key, full) ? standard_->GetDouble(full, value) : E_FAIL;
}

// Returns S_OK when all three values were read, S_FALSE for one or two and E_FAIL for none. A
// value that is not found leaves the caller's variable as it was.
HRESULT VOQDftGenGVSAccessAdpt::GetLineicGraphicProperties(const VOQString& key, int& red, int& green, int& blue,
                                                           int& thickness, int& lineType) {
  const std::string base = key.str() + ".";
  int found = 0;
  found += SUCCEEDED(GetAttribute(VOQString(base + "Color"), red, green, blue));
  found += SUCCEEDED(GetAttribute(VOQString(base + "Thickness"), thickness));
  found += SUCCEEDED(GetAttribute(VOQString(base + "Linetype"), lineType));
  return found == 3 ? S_OK : found > 0 ? S_FALSE : E_FAIL;
}

// The caller gets a reference of its own and must release it.
HRESULT VOQDftGenGVSAccessAdpt::GetStdManager(VOQDftStandard*& standard) {
  standard = standard_.get();
  if (!standard) return E_FAIL;
  standard->AddRef();
  return S_OK;
}

HRESULT VOQDftGenGVSAccessAdpt::GetName(VOQString& name) {
  if (!standard_) return E_FAIL;
  name = standard_->GetName();
  return S_OK;
}
