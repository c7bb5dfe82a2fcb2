#pragma once
// The attribute values of one feature, one slot per attribute that its type declares, made
// from the catalog's initial values. Platform side of VOQISpecAttrAccess and of the
// attribute managers; the module reaches attributes only through those.
#include <memory>
#include <string>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQFeatureCatalog.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQFeatureAttributes {
 public:
  struct Slot {
    const VOQFeatureCatalog::Attribute* definition = nullptr;
    bool valued = false;
    long long integer = 0;  // tk_boolean, tk_octet, tk_integer
    double real = 0.0;      // tk_double
    VOQUnicodeString text;  // tk_string
    // tk_specobject, tk_parm: objects[0] when valued; tk_list: the entries (may be null);
    // tk_external: objects[0], the pointed element. Held as the objects were given.
    std::vector<VOQBaseUnknown_var> objects;
    std::vector<double> reals;   // tk_listdouble
    std::vector<int> integers;   // tk_listinteger
    // Name under which the value was published by the cloud-feature attribute manager
    // (empty when none).
    VOQUnicodeString publishedName;
  };

  VOQFeatureAttributes() = default;
  // Slots of `type` (null: no attribute), with their initial values.
  explicit VOQFeatureAttributes(const VOQFeatureCatalog::Type* type);

  Slot* Find(const char* name);
  const Slot* Find(const char* name) const;
  int Size() const { return static_cast<int>(slots_.size()); }
  Slot& At(int i) { return slots_[static_cast<std::size_t>(i)]; }
  // Drops every value and every held object (the slots stay, unvalued).
  void Clear();

 private:
  std::vector<Slot> slots_;
};
