/*
 * Reads one style value of a view by its key, in the type the caller asks for. Each overload goes
 * through ReadThrough, which picks one of the two accesses and runs the read on it, directly or by
 * way of the int overload for bool.
 */
#include "VOQDftGVSToolbox.h"

namespace {

template <class Read>
HRESULT ReadThrough(VOQIDftGenParamAccess* first, VOQIDftGenParamAccess* second, Read read) {
  // `second` serves when `first` is null. It is no fallback for a read that fails on `first`, and
  // E_INVALIDARG means that both are null.
  VOQIDftGenParamAccess* access = first ? first : second;
  return access ? read(*access) : E_INVALIDARG;
}

}  // namespace

HRESULT VOQDftGVSToolbox::GetGVSAttribute(const VOQString& key, bool& value, VOQIDftGenParamAccess* first,
                                          VOQIDftGenParamAccess* second) {
  // The int variable selects the int overload. Any value but 0 reads as true, and `value` is
  // unchanged on failure.
  int read = 0;
  const HRESULT hr = GetGVSAttribute(key, read, first, second);
  if (SUCCEEDED(hr)) value = read != 0;
  return hr;
}

HRESULT VOQDftGVSToolbox::GetGVSAttribute(const VOQString& key, int& value, VOQIDftGenParamAccess* first,
                                          VOQIDftGenParamAccess* second) {
  return ReadThrough(first, second, [&](VOQIDftGenParamAccess& a) { return a.GetAttribute(key, value); });
}

HRESULT VOQDftGVSToolbox::GetGVSAttribute(const VOQString& key, double& value, VOQIDftGenParamAccess* first,
                                          VOQIDftGenParamAccess* second) {
  return ReadThrough(first, second, [&](VOQIDftGenParamAccess& a) { return a.GetAttribute(key, value); });
}

HRESULT VOQDftGVSToolbox::GetGVSAttribute(const VOQString& key, VOQString& value, VOQIDftGenParamAccess* first,
                                          VOQIDftGenParamAccess* second) {
  // The access answers in Unicode, so the text is converted after a successful read and `value` is
  // otherwise left alone.
  VOQUnicodeString read;
  const HRESULT hr = ReadThrough(first, second, [&](VOQIDftGenParamAccess& a) { return a.GetAttribute(key, read); });
  if (SUCCEEDED(hr)) value = VOQString(read.str());
  return hr;
}

HRESULT VOQDftGVSToolbox::GetGVSAttribute(const VOQString& key, int& red, int& green, int& blue,
                                          VOQIDftGenParamAccess* first, VOQIDftGenParamAccess* second) {
  return ReadThrough(first, second, [&](VOQIDftGenParamAccess& a) { return a.GetAttribute(key, red, green, blue); });
}
