#pragma once
// What the registration tests read of the object model's dictionary and of the loaded
// module's exported symbols.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "VOQDictionary.h"
#include "VOQMetaClass.h"

// The dictionary's entries of class `cls` for interface `interface`, in registration order.
inline std::vector<VOQDictionaryEntry> VOQDictionaryEntriesOf(const std::string& cls, const std::string& interface) {
  std::vector<VOQDictionaryEntry> found;
  for (const VOQDictionaryEntry& e : VOQDictionary::All())
    if (cls == e.classMeta->GetName() && interface == e.interfaceMeta->GetName()) found.push_back(e);
  return found;
}

// Whether the meta object of the tie class `tie` (e.g. "TIEVOQIBuildVOQFtrBuild") is exported
// under its mangled name, as the host looks it up.
inline bool VOQTieMetaObjectIsExported(const std::string& tie) {
  const std::string symbol = "_ZN" + std::to_string(tie.size()) + tie + "10MetaObjectEv";
  return dlsym(RTLD_DEFAULT, symbol.c_str()) != nullptr;
}
