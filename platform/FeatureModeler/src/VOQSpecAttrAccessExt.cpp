// The attribute access of every feature: a data extension of the base late type
// "VOQSpecObject" over the feature's VOQFeatureAttributes.
#include <algorithm>

#include "VOQDictionary.h"
#include "VOQFeatureAttributes.h"
#include "VOQISpecAttrAccess.h"
#include "VOQSpecAttrKeyImpl.h"

// Each call looks the key's name up again among the attributes of the feature this extension sits
// on, so a key is not tied to the feature that made it. The value type is checked against the
// slot's definition, not against the key's own type. Index 0 addresses a single value; the
// elements of a feature list count from 1. Setters call Modified() after the slot has its new
// content, and refused calls change nothing.
class VOQSpecAttrAccessExt : public VOQISpecAttrAccess {
  VOQDeclareClass
 public:
  VOQISpecAttrKey* GetAttrKey(const char* name) override;
  VOQList<VOQString> ListAttributeNames() override;
  int IsValuated(VOQISpecAttrKey* key, int index) override;
  HRESULT UnsetAttributeValue(VOQISpecAttrKey* key, int index) override;

  // An unset attribute, an unknown key and a wrong type all read as false here; IsValuated tells
  // an unset attribute from a stored false.
  bool GetBoolean(VOQISpecAttrKey* key, int index) override { return ReadInteger(key, tk_boolean, index) != 0; }
  HRESULT SetBoolean(VOQISpecAttrKey* key, bool value, int index) override {
    return WriteInteger(key, tk_boolean, value ? 1 : 0, index);
  }
  unsigned char GetOctet(VOQISpecAttrKey* key, int index) override {
    return static_cast<unsigned char>(ReadInteger(key, tk_octet, index));
  }
  HRESULT SetOctet(VOQISpecAttrKey* key, unsigned char value, int index) override {
    return WriteInteger(key, tk_octet, value, index);
  }
  int GetInteger(VOQISpecAttrKey* key, int index) override {
    return static_cast<int>(ReadInteger(key, tk_integer, index));
  }
  HRESULT SetInteger(VOQISpecAttrKey* key, int value, int index) override {
    return WriteInteger(key, tk_integer, value, index);
  }
  double GetDouble(VOQISpecAttrKey* key, int index) override;
  HRESULT SetDouble(VOQISpecAttrKey* key, double value, int index) override;
  VOQUnicodeString GetString(VOQISpecAttrKey* key, int index) override;
  HRESULT SetString(VOQISpecAttrKey* key, const VOQUnicodeString& value, int index) override;

  VOQISpecObject_var GetSpecObject(VOQISpecAttrKey* key, int index) override;
  HRESULT SetSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int index) override;
  int GetListSize(VOQISpecAttrKey* key) override;
  HRESULT InsertSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int position) override;
  HRESULT RemoveSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value) override;
  HRESULT RemovePosition(VOQISpecAttrKey* key, int position) override;

  VOQRawColldouble* GetListOfDoubles(VOQISpecAttrKey* key) override;
  HRESULT SetListOfDoubles(VOQISpecAttrKey* key, const VOQRawColldouble* values) override;
  VOQRawCollint* GetListOfIntegers(VOQISpecAttrKey* key) override;
  HRESULT SetListOfIntegers(VOQISpecAttrKey* key, const VOQRawCollint* values) override;

  VOQBaseUnknown_var GetPointedElement(VOQISpecAttrKey* key, int index) override;
  HRESULT SetPointedElement(VOQISpecAttrKey* key, VOQBaseUnknown* element, int index) override;

 private:
  // Null when the implementation object is not a spec object; the callers test for it.
  VOQISpecObject* Feature() const { return dynamic_cast<VOQISpecObject*>(GetImpl()); }
  // The slot of `key` on our feature, or null.
  VOQFeatureAttributes::Slot* SlotOf(VOQISpecAttrKey* key) const {
    VOQISpecObject* f = Feature();
    return (f && key) ? f->Attributes().Find(key->GetName()) : nullptr;
  }
  // The types whose slot holds at most one spec object. tk_external also holds one element, but it
  // goes through GetPointedElement and SetPointedElement because it may be any object.
  static bool IsSingle(VOQSpecAttrType t) { return t == tk_specobject || t == tk_parm; }
  // The slot of `key` when it has value type `type` (a result code otherwise).
  HRESULT Checked(VOQISpecAttrKey* key, VOQSpecAttrType type, int index, VOQFeatureAttributes::Slot*& slot) const {
    // The slot is filled in even when the type or index is then refused, so callers must go by the
    // result code and not by a non-null slot. E_FAIL means no such attribute, E_INVALIDARG a wrong
    // type or a non-zero index.
    slot = SlotOf(key);
    if (!slot) return E_FAIL;
    if (slot->definition->type != type || index != 0) return E_INVALIDARG;
    return S_OK;
  }
  void Modified() const {
    if (VOQISpecObject* f = Feature()) f->MarkModified();
  }
  long long ReadInteger(VOQISpecAttrKey* key, VOQSpecAttrType type, int index) const {
    VOQFeatureAttributes::Slot* s = nullptr;
    // The order of the tests matters: the slot is null when the key is not found, and the check on
    // the result code keeps it from being read then.
    return Checked(key, type, index, s) == S_OK && s->valued ? s->integer : 0;
  }
  // Booleans, octets and integers share the slot's one integer field; the type passed in keeps a
  // caller from writing, say, an octet into a boolean attribute.
  HRESULT WriteInteger(VOQISpecAttrKey* key, VOQSpecAttrType type, long long value, int index) {
    VOQFeatureAttributes::Slot* s = nullptr;
    if (HRESULT hr = Checked(key, type, index, s); hr != S_OK) return hr;
    s->integer = value;
    s->valued = true;
    Modified();
    return S_OK;
  }
};

VOQImplementClass(VOQSpecAttrAccessExt, TypeOfClass_DataExtension, VOQISpecAttrAccess, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewAttrAccess() { return new VOQSpecAttrAccessExt; }
VOQBaseUnknown* CreateAttrAccess(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQSpecAttrAccessExt::MetaObject(), VOQISpecAttrAccess::ClassId(),
                     &NewAttrAccess);
}
// Being at namespace scope, this entry is constructed during static initialisation, which ties the
// interface to its creation function without an explicit call.
VOQFillDictionary attrAccessEntry{VOQSpecAttrAccessExt::MetaObject(), VOQISpecAttrAccess::MetaObject(),
                                  &CreateAttrAccess, nullptr, 1};
}  // namespace

VOQISpecAttrKey* VOQSpecAttrAccessExt::GetAttrKey(const char* name) {
  VOQISpecObject* f = Feature();
  const VOQFeatureAttributes::Slot* s = f ? f->Attributes().Find(name) : nullptr;
  if (!s) return nullptr;
  // Each call makes a new key from the definition's name and type; it holds no pointer to the
  // slot.
  return new VOQSpecAttrKeyImpl(s->definition->name, s->definition->type);
}

VOQList<VOQString> VOQSpecAttrAccessExt::ListAttributeNames() {
  VOQList<VOQString> names;
  if (VOQISpecObject* f = Feature())
    for (int i = 0; i < f->Attributes().Size(); ++i) names.Append(f->Attributes().At(i).definition->name);
  return names;
}

int VOQSpecAttrAccessExt::IsValuated(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = SlotOf(key);
  // Only index 0 is answered, so the elements of a list cannot be asked about one by one.
  return s && index == 0 && s->valued ? 1 : 0;
}

HRESULT VOQSpecAttrAccessExt::UnsetAttributeValue(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = SlotOf(key);
  if (!s) return E_FAIL;
  if (index != 0) return E_INVALIDARG;
  // The old objects move into a local and are released on return, after the slot is reset and the
  // feature marked. A release that leads back to this attribute then finds it in its final state.
  std::vector<VOQBaseUnknown_var> gone;
  gone.swap(s->objects);
  // A feature list counts as valued even when empty; an attribute of another type becomes
  // unvalued.
  s->valued = s->definition->type == tk_list;
  s->integer = 0;
  s->real = 0.0;
  s->text = VOQUnicodeString();
  s->reals.clear();
  s->integers.clear();
  Modified();
  return S_OK;
}

double VOQSpecAttrAccessExt::GetDouble(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  // 0.0 stands for unset and for a refused key as well as for a stored zero.
  return Checked(key, tk_double, index, s) == S_OK && s->valued ? s->real : 0.0;
}

HRESULT VOQSpecAttrAccessExt::SetDouble(VOQISpecAttrKey* key, double value, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_double, index, s); hr != S_OK) return hr;
  s->real = value;
  s->valued = true;
  Modified();
  return S_OK;
}

VOQUnicodeString VOQSpecAttrAccessExt::GetString(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  return Checked(key, tk_string, index, s) == S_OK && s->valued ? s->text : VOQUnicodeString();
}

HRESULT VOQSpecAttrAccessExt::SetString(VOQISpecAttrKey* key, const VOQUnicodeString& value, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_string, index, s); hr != S_OK) return hr;
  s->text = value;
  s->valued = true;
  Modified();
  return S_OK;
}

VOQISpecObject_var VOQSpecAttrAccessExt::GetSpecObject(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = SlotOf(key);
  if (!s) return nullptr;
  VOQSpecAttrType t = s->definition->type;
  if (IsSingle(t)) {
    if (index != 0 || s->objects.empty()) return nullptr;
    // The downcast holds because SetSpecObject and InsertSpecObject store nothing but spec objects
    // in slots of these types. External links are left to the null return below, as their element
    // need not be a spec object.
    return VOQISpecObject_var(static_cast<VOQISpecObject*>(s->objects[0].get()));
  }
  // List positions start at 1: with three elements, index 3 reads objects[2], while 0 and 4 give
  // null.
  if (t == tk_list && index >= 1 && index <= static_cast<int>(s->objects.size()))
    return VOQISpecObject_var(static_cast<VOQISpecObject*>(s->objects[static_cast<std::size_t>(index - 1)].get()));
  return nullptr;
}

HRESULT VOQSpecAttrAccessExt::SetSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int index) {
  VOQFeatureAttributes::Slot* s = SlotOf(key);
  if (!s) return E_FAIL;
  VOQSpecAttrType t = s->definition->type;
  // Objects are kept as the spec objects they are, so that reading them back is a plain cast.
  VOQBaseUnknown_var held(static_cast<VOQBaseUnknown*>(value));
  if (IsSingle(t)) {
    if (index != 0) return E_INVALIDARG;
    // A parameter attribute takes only objects of late type "VOQZvrParm"; null passes, as it
    // unsets the attribute.
    if (t == tk_parm && value && !value->IsOfLateType("VOQZvrParm")) return E_INVALIDARG;
    // As in UnsetAttributeValue, the former object is let go only on return, once the new one is
    // in place.
    std::vector<VOQBaseUnknown_var> previous;
    previous.swap(s->objects);
    if (value) s->objects.push_back(held);
    s->valued = value != nullptr;
    Modified();
    return S_OK;
  }
  if (t != tk_list) return E_INVALIDARG;
  // On a list, index 0 appends and 1 to size replaces that element. A null value is stored as a
  // null element here, whereas it empties a single attribute.
  if (index == 0) {
    s->objects.push_back(held);
  } else {
    if (index < 1 || index > static_cast<int>(s->objects.size())) return E_INVALIDARG;
    // This second reference keeps the replaced element alive past the assignment, so its release
    // comes after the feature is marked.
    VOQBaseUnknown_var previous = s->objects[static_cast<std::size_t>(index - 1)];
    s->objects[static_cast<std::size_t>(index - 1)] = held;
  }
  Modified();
  return S_OK;
}

int VOQSpecAttrAccessExt::GetListSize(VOQISpecAttrKey* key) {
  VOQFeatureAttributes::Slot* s = SlotOf(key);
  return s && s->definition->type == tk_list ? static_cast<int>(s->objects.size()) : 0;
}

HRESULT VOQSpecAttrAccessExt::InsertSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value, int position) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_list, 0, s); hr != S_OK) return hr;
  int size = static_cast<int>(s->objects.size());
  // Position 0 means the end. With three elements it becomes 4, which inserts at begin() + 3; 1
  // inserts at the front, and 5 is refused.
  if (position == 0) position = size + 1;
  if (position < 1 || position > size + 1) return E_INVALIDARG;
  s->objects.insert(s->objects.begin() + (position - 1), VOQBaseUnknown_var(static_cast<VOQBaseUnknown*>(value)));
  Modified();
  return S_OK;
}

HRESULT VOQSpecAttrAccessExt::RemoveSpecObject(VOQISpecAttrKey* key, VOQISpecObject* value) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_list, 0, s); hr != S_OK) return hr;
  auto* wanted = static_cast<VOQBaseUnknown*>(value);
  // Compares object pointers and stops at the first match, so a feature listed twice loses only
  // its first occurrence per call.
  auto it = std::find_if(s->objects.begin(), s->objects.end(),
                         [&](const VOQBaseUnknown_var& o) { return o.get() == wanted; });
  if (it == s->objects.end()) return E_FAIL;
  // Holds the element through the erase, so that its release cannot run while the vector is
  // shifting its elements.
  VOQBaseUnknown_var gone = *it;
  s->objects.erase(it);
  Modified();
  return S_OK;
}

HRESULT VOQSpecAttrAccessExt::RemovePosition(VOQISpecAttrKey* key, int position) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_list, 0, s); hr != S_OK) return hr;
  // Unlike in InsertSpecObject, position 0 has no special meaning and is refused.
  if (position < 1 || position > static_cast<int>(s->objects.size())) return E_INVALIDARG;
  VOQBaseUnknown_var gone = s->objects[static_cast<std::size_t>(position - 1)];
  s->objects.erase(s->objects.begin() + (position - 1));
  Modified();
  return S_OK;
}

VOQRawColldouble* VOQSpecAttrAccessExt::GetListOfDoubles(VOQISpecAttrKey* key) {
  VOQFeatureAttributes::Slot* s = nullptr;
  // Null stands for unset or refused; a list that was set with no values gives an empty collection
  // instead.
  if (Checked(key, tk_listdouble, 0, s) != S_OK || !s->valued) return nullptr;
  return new VOQRawColldouble(s->reals);
}

HRESULT VOQSpecAttrAccessExt::SetListOfDoubles(VOQISpecAttrKey* key, const VOQRawColldouble* values) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_listdouble, 0, s); hr != S_OK) return hr;
  // A null collection unsets the attribute, while an empty one leaves it valued with no elements.
  s->reals = values ? values->data() : std::vector<double>();
  s->valued = values != nullptr;
  Modified();
  return S_OK;
}

VOQRawCollint* VOQSpecAttrAccessExt::GetListOfIntegers(VOQISpecAttrKey* key) {
  VOQFeatureAttributes::Slot* s = nullptr;
  // Follows GetListOfDoubles: null for unset, an empty collection for a list set empty.
  if (Checked(key, tk_listinteger, 0, s) != S_OK || !s->valued) return nullptr;
  return new VOQRawCollint(s->integers);
}

HRESULT VOQSpecAttrAccessExt::SetListOfIntegers(VOQISpecAttrKey* key, const VOQRawCollint* values) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_listinteger, 0, s); hr != S_OK) return hr;
  s->integers = values ? values->data() : std::vector<int>();
  // Valued depends on whether a collection was given, not on its length.
  s->valued = values != nullptr;
  Modified();
  return S_OK;
}

VOQBaseUnknown_var VOQSpecAttrAccessExt::GetPointedElement(VOQISpecAttrKey* key, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  // No test of the valued flag is needed, since an unset link has no object.
  if (Checked(key, tk_external, index, s) != S_OK || s->objects.empty()) return nullptr;
  return s->objects[0];
}

HRESULT VOQSpecAttrAccessExt::SetPointedElement(VOQISpecAttrKey* key, VOQBaseUnknown* element, int index) {
  VOQFeatureAttributes::Slot* s = nullptr;
  if (HRESULT hr = Checked(key, tk_external, index, s); hr != S_OK) return hr;
  // The former element outlives the change and is released on return.
  std::vector<VOQBaseUnknown_var> previous;
  previous.swap(s->objects);
  if (element) s->objects.emplace_back(element);
  s->valued = element != nullptr;
  Modified();
  return S_OK;
}
