#include "VOQFeatureAttributes.h"

#include <cstring>

VOQFeatureAttributes::VOQFeatureAttributes(const VOQFeatureCatalog::Type* type) {
  if (!type) return;
  slots_.reserve(static_cast<std::size_t>(type->count));
  for (int i = 0; i < type->count; ++i) {
    const VOQFeatureCatalog::Attribute& a = type->attributes[i];
    Slot s;
    s.definition = &a;
    // Lists of features hold no value of their own but their entries: they are always valued.
    s.valued = a.initial.valued || a.type == tk_list;
    if (a.initial.valued) {
      switch (a.type) {
        case tk_boolean: s.integer = a.initial.number != 0.0; break;
        case tk_octet: s.integer = static_cast<unsigned char>(a.initial.number); break;
        case tk_integer: s.integer = static_cast<int>(a.initial.number); break;
        case tk_double: s.real = a.initial.number; break;
        case tk_string: s.text = a.initial.text; break;
        default: break;  // lists start empty; features, parameters and links have no initial object
      }
      // A single feature, parameter or link cannot be "valued with nothing".
      if (a.type == tk_specobject || a.type == tk_parm || a.type == tk_external) s.valued = false;
    }
    slots_.push_back(std::move(s));
  }
}

VOQFeatureAttributes::Slot* VOQFeatureAttributes::Find(const char* name) {
  if (!name) return nullptr;
  for (Slot& s : slots_)
    if (std::strcmp(s.definition->name, name) == 0) return &s;
  return nullptr;
}

const VOQFeatureAttributes::Slot* VOQFeatureAttributes::Find(const char* name) const {
  return const_cast<VOQFeatureAttributes*>(this)->Find(name);
}

void VOQFeatureAttributes::Clear() {
  for (Slot& s : slots_) {
    // Taken out before they go, so that a destructor reached from here finds the slot empty.
    std::vector<VOQBaseUnknown_var> objects;
    objects.swap(s.objects);
    s.valued = s.definition->type == tk_list;
    s.integer = 0;
    s.real = 0.0;
    s.text = VOQUnicodeString();
    s.reals.clear();
    s.integers.clear();
  }
}
