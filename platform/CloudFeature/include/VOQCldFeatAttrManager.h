#pragma once
// Static accessors of one boolean, integer or double attribute of a feature, through its
// attribute access and a key, or through the attribute's name (sub-features).
//
// Every operation answers E_FAIL and leaves its output untouched for: a null access, a null
// key (or a name the feature's type does not declare), an attribute of another value type,
// an unvalued attribute (getters), a failed write, or when the fault point named after the
// operation ("VOQCldFeatAttrManager::GetInteger" ...) is armed. Otherwise S_OK.
// Setters take a parameter name before the value: when it is not empty, the value is
// published under that name (the title of the attribute's knowledge parameter,
// VOQCivilFeatureServices::GetZvrParm); an empty name publishes nothing.
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQString.h"

class VOQCldFeatAttrManager {
 public:
  static HRESULT GetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, bool& value);
  static HRESULT GetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, unsigned char& value);
  static HRESULT SetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQUnicodeString& parmName,
                            bool value);
  static HRESULT GetInteger(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int& value);
  static HRESULT SetInteger(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQUnicodeString& parmName,
                            int value);
  static HRESULT GetDouble(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double& value);
  static HRESULT SetDouble(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQUnicodeString& parmName,
                           double value);

  // By attribute name, through the feature's (or sub-feature's) own access.
  static HRESULT GetBoolean(VOQISpecAttrAccess* access, const VOQString& name, bool& value);
  static HRESULT GetBoolean(VOQISpecAttrAccess* access, const VOQString& name, unsigned char& value);
  static HRESULT SetBoolean(VOQISpecAttrAccess* access, const VOQString& name, const VOQUnicodeString& parmName,
                            bool value);
  static HRESULT GetInteger(VOQISpecAttrAccess* access, const VOQString& name, int& value);
  static HRESULT SetInteger(VOQISpecAttrAccess* access, const VOQString& name, const VOQUnicodeString& parmName,
                            int value);
  static HRESULT GetDouble(VOQISpecAttrAccess* access, const VOQString& name, double& value);
  static HRESULT SetDouble(VOQISpecAttrAccess* access, const VOQString& name, const VOQUnicodeString& parmName,
                           double value);
};
