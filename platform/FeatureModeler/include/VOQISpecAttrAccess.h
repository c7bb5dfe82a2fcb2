#pragma once
// Attribute access of a feature: typed reads and writes of the attributes that the feature's
// type declares in its catalog, by key. Every feature answers it (a platform extension of the
// base late type "VOQSpecObject").
//
// Contract common to every operation:
// - `key` null, or naming an attribute that this feature's type does not declare: setters
//   and removals answer E_FAIL and change nothing; getters answer the empty value (0, false,
//   an empty text, a null handle, a null list).
// - A key of another value type than the operation's: E_INVALIDARG, nothing changed; getters
//   answer the empty value.
// - Single-valued attributes take index 0 only; another index is E_INVALIDARG.
// - An attribute is valued or unvalued: the catalog gives it an initial value or none;
//   writing values it, UnsetAttributeValue unvalues it. A getter of an unvalued attribute
//   answers the empty value. Lists of features are always valued (possibly empty).
// - Every successful write marks the feature not up to date.
#include "VOQBaseUnknown.h"
#include "VOQISpecAttrKey.h"
#include "VOQISpecObject.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQISpecAttrAccess : public VOQBaseUnknown {
  VOQDeclareInterface(VOQISpecAttrAccess)
 public:
  // Key of attribute `name`, counted (the caller releases it); null for a name that the
  // feature's type does not declare.
  virtual VOQISpecAttrKey* GetAttrKey(const char* name) = 0;
  // Names of the declared attributes, in catalog order.
  virtual VOQList<VOQString> ListAttributeNames() = 0;
  // 1 when the attribute holds a value (for a list of features: always 1), else 0.
  virtual int IsValuated(VOQISpecAttrKey* key, int index = 0) = 0;
  // Unvalues the attribute (a list of features becomes empty). S_OK.
  virtual HRESULT UnsetAttributeValue(VOQISpecAttrKey* key, int index = 0) = 0;

  virtual bool GetBoolean(VOQISpecAttrKey* key, int index = 0) = 0;
  virtual HRESULT SetBoolean(VOQISpecAttrKey* key, bool value, int index = 0) = 0;
  virtual unsigned char GetOctet(VOQISpecAttrKey* key, int index = 0) = 0;
  virtual HRESULT SetOctet(VOQISpecAttrKey* key, unsigned char value, int index = 0) = 0;
  virtual int GetInteger(VOQISpecAttrKey* key, int index = 0) = 0;
  virtual HRESULT SetInteger(VOQISpecAttrKey* key, int value, int index = 0) = 0;
  // Model units (millimetres, degrees).
  virtual double GetDouble(VOQISpecAttrKey* key, int index = 0) = 0;
  virtual HRESULT SetDouble(VOQISpecAttrKey* key, double value, int index = 0) = 0;
  virtual VOQUnicodeString GetString(VOQISpecAttrKey* key, int index = 0) = 0;
  virtual HRESULT SetString(VOQISpecAttrKey* key, const VOQUnicodeString& value, int index = 0) = 0;

  // Features (tk_specobject, tk_parm, tk_list). For a single feature or parameter, index 0.
  // For a list, index k (1-based) reads entry k (null out of range).
  virtual VOQISpecObject_var GetSpecObject(VOQISpecAttrKey* key, int index = 0) = 0;
  // Single feature: stores value (null empties the attribute). A tk_parm attribute accepts
  // only knowledge parameters (E_INVALIDARG otherwise). A list: index 0 appends, k replaces
  // entry k (E_INVALIDARG out of 1..size).
  virtual HRESULT SetSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int index = 0) = 0;
  // Number of entries of a list of features (0 for any other key).
  virtual int GetListSize(VOQISpecAttrKey* key) = 0;
  // Inserts value so that it becomes entry `position` (1..size+1); position 0 appends.
  virtual HRESULT InsertSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int position = 0) = 0;
  // Removes the first entry equal to value (a null value removes the first null entry);
  // E_FAIL when there is none.
  virtual HRESULT RemoveSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value) = 0;
  // Removes entry `position` (1-based); E_INVALIDARG out of range.
  virtual HRESULT RemovePosition(VOQISpecAttrKey* key, int position) = 0;

  // Lists of numbers: a new list that the caller deletes, or null when unvalued.
  virtual VOQRawColldouble* GetListOfDoubles(VOQISpecAttrKey* key) = 0;
  // Stores a copy; a null list unvalues the attribute.
  virtual HRESULT SetListOfDoubles(VOQISpecAttrKey* key, const VOQRawColldouble* values) = 0;
  virtual VOQRawCollint* GetListOfIntegers(VOQISpecAttrKey* key) = 0;
  virtual HRESULT SetListOfIntegers(VOQISpecAttrKey* key, const VOQRawCollint* values) = 0;

  // External links (tk_external): the element the attribute points to, or null.
  virtual VOQBaseUnknown_var GetPointedElement(VOQISpecAttrKey* key, int index = 0) = 0;
  // Points the attribute at `element` (counted); null unvalues it.
  virtual HRESULT SetPointedElement(VOQISpecAttrKey* key, VOQBaseUnknown* element, int index = 0) = 0;
};
VOQDeclareHandle(VOQISpecAttrAccess);
