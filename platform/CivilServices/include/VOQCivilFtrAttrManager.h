#pragma once
// Accessors of the feature-valued and list-valued attributes of a feature.
//
// Static form: one feature or one list of features, through an attribute access and a key,
// or through the attribute's name (sub-features). Instance form: constructed on an
// attribute access (it keeps a reference), for lists of features, of doubles, of integers
// and for strings by key.
//
// Every operation answers E_FAIL and leaves its outputs untouched for: a null access, a
// null key (or a name the feature's type does not declare), an attribute of another value
// type, a failed write, or when the fault point named after the operation
// ("VOQCivilFtrAttrManager::GetSpecObject" ...) is armed. Otherwise S_OK.
// - A feature attribute without feature answers S_OK and a null handle.
// - Lists: an unvalued list reads as empty (S_OK); the output list is replaced.
// - Strings: an unvalued string is a failure (E_FAIL).
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQISpecObject.h"
#include "VOQList.h"
#include "VOQString.h"

class VOQCivilFtrAttrManager {
 public:
  explicit VOQCivilFtrAttrManager(VOQISpecAttrAccess* access);
  virtual ~VOQCivilFtrAttrManager();
  VOQCivilFtrAttrManager(const VOQCivilFtrAttrManager&) = delete;
  VOQCivilFtrAttrManager& operator=(const VOQCivilFtrAttrManager&) = delete;

  // One feature or knowledge parameter (tk_specobject, tk_parm).
  static HRESULT GetSpecObject(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQISpecObject_var& value);
  static HRESULT SetSpecObject(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQISpecObject_var& value);
  // The entries of a list of features, each viewed through interface `filter` (an entry that
  // does not answer it, or a null entry, reads as a null handle, so positions are kept).
  static HRESULT GetSpecObjectList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                   VOQListValVOQISpecObject_var& list, const IID& filter);
  static HRESULT SetSpecObjectList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                   const VOQListValVOQISpecObject_var& list);
  // Inserts value at `position` of a list (1..size+1; 0 appends). On a single feature or
  // parameter attribute, position 0 or 1 stores the value.
  static HRESULT AddSpecObjectInList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQISpecObject_var& value,
                                     int position);

  // By attribute name, through the feature's (or sub-feature's) own access.
  static HRESULT GetSpecObject(VOQISpecAttrAccess* access, const VOQString& name, VOQISpecObject_var& value);
  static HRESULT SetSpecObject(VOQISpecAttrAccess* access, const VOQString& name, const VOQISpecObject_var& value);
  static HRESULT GetSpecObjectList(VOQISpecAttrAccess* access, const VOQString& name,
                                   VOQListValVOQISpecObject_var& list, const IID& filter);
  static HRESULT SetSpecObjectList(VOQISpecAttrAccess* access, const VOQString& name,
                                   const VOQListValVOQISpecObject_var& list);
  static HRESULT AddSpecObjectInList(VOQISpecAttrAccess* access, const VOQString& name, const VOQISpecObject_var& value,
                                     int position);

  // Instance accessors on the access given at construction.
  HRESULT GetSpecObjectList(VOQISpecAttrKey* key, VOQListValVOQISpecObject_var& list, const IID& filter);
  HRESULT SetSpecObjectList(VOQISpecAttrKey* key, const VOQListValVOQISpecObject_var& list);
  HRESULT GetDoubleList(VOQISpecAttrKey* key, VOQRawColldouble& list);
  HRESULT SetDoubleList(VOQISpecAttrKey* key, const VOQRawColldouble& list);
  HRESULT GetIntegerList(VOQISpecAttrKey* key, VOQRawCollint& list);
  HRESULT SetIntegerList(VOQISpecAttrKey* key, const VOQRawCollint& list);
  HRESULT GetString(VOQISpecAttrKey* key, VOQUnicodeString& value);
  HRESULT SetString(VOQISpecAttrKey* key, const VOQUnicodeString& value);

  VOQISpecAttrAccess* GetAttrAccess() const { return access_; }

 private:
  VOQISpecAttrAccess_var access_;
};
