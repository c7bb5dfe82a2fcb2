#pragma once
// Reads a style value of the drafting standard for a generation, through the parameter
// accesses of the objects generated (VOQIDftGenParamAccess): the first access when one is
// given, which takes precedence (a view-wide access), else the second (the object's own).
//
// Each GetGVSAttribute answers S_OK with the value read, or a failure with the value
// untouched: E_FAIL when the access read finds nothing, E_INVALIDARG when both accesses
// are null. A boolean is read as an integer of the standard (a boolean value, or an
// integer: non-zero is true); a narrow string is the text read.
#include "VOQIDftGenParamAccess.h"
#include "VOQString.h"

class VOQDftGVSToolbox {
 public:
  static HRESULT GetGVSAttribute(const VOQString& key, bool& value, VOQIDftGenParamAccess* first,
                                 VOQIDftGenParamAccess* second);
  static HRESULT GetGVSAttribute(const VOQString& key, int& value, VOQIDftGenParamAccess* first,
                                 VOQIDftGenParamAccess* second);
  static HRESULT GetGVSAttribute(const VOQString& key, double& value, VOQIDftGenParamAccess* first,
                                 VOQIDftGenParamAccess* second);
  static HRESULT GetGVSAttribute(const VOQString& key, VOQString& value, VOQIDftGenParamAccess* first,
                                 VOQIDftGenParamAccess* second);
  static HRESULT GetGVSAttribute(const VOQString& key, int& red, int& green, int& blue, VOQIDftGenParamAccess* first,
                                 VOQIDftGenParamAccess* second);
};
