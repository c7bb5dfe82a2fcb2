/*
 * Keeps the process-wide list of feature catalogs. Registration objects add their type tables
 * during static initialisation and take them out when destroyed; lookups scan the entries under
 * one mutex. Tables are not copied, so the pointers handed out are good only while the table
 * itself exists.
 */
#include "VOQFeatureCatalog.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "VOQMetaClass.h"

namespace {

struct Entry {
  std::string catalog;
  const VOQFeatureCatalog::Type* types;
  int count;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
};

// Made on first use and never deleted, so registrations can reach it whatever the order in which
// static objects are made and destroyed.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

const VOQFeatureCatalog::Attribute* VOQFeatureCatalog::Type::Find(const char* attributeName) const {
  if (!attributeName) return nullptr;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(attributes[i].name, attributeName) == 0) return &attributes[i];
  return nullptr;
}

VOQFeatureCatalog::Registration::Registration(const char* catalog, const Type* types, int count)
    : types_(types) {
  // The base late types first, with their own parents, whatever the order in which the
  // catalogs and the feature modeler's files are initialised.
  VOQDeclareLateType("VOQSpecObject", nullptr);
  VOQDeclareLateType("VOQFeatureExtension", "VOQSpecObject");
  for (int i = 0; i < count; ++i) VOQDeclareLateType(types[i].name, types[i].parent);
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  r.entries.push_back({catalog ? catalog : "", types, count});
}

VOQFeatureCatalog::Registration::~Registration() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  // Matched by the address of the table, not by catalog name, so another registration under the
  // same name stays.
  std::erase_if(r.entries, [this](const Entry& e) { return e.types == types_; });
}

const VOQFeatureCatalog::Type* VOQFeatureCatalog::FindType(const char* catalog, const char* type) {
  if (!catalog || !type) return nullptr;
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  // Several entries may share a catalog name; the search goes on through them, and the first
  // registered type of that name wins.
  for (const Entry& e : r.entries) {
    if (e.catalog != catalog) continue;
    for (int i = 0; i < e.count; ++i)
      if (std::strcmp(e.types[i].name, type) == 0) return &e.types[i];
  }
  return nullptr;
}

std::vector<std::string> VOQFeatureCatalog::CatalogNames() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  // A catalog registered in several parts is named once, at its first place.
  for (const Entry& e : r.entries)
    if (std::find(names.begin(), names.end(), e.catalog) == names.end()) names.push_back(e.catalog);
  return names;
}

std::vector<const VOQFeatureCatalog::Type*> VOQFeatureCatalog::TypesOf(const char* catalog) {
  std::vector<const Type*> types;
  if (!catalog) return types;
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  // Joins the types of each entry with this name, in order of registration; an unknown catalog
  // gives an empty list.
  for (const Entry& e : r.entries)
    if (e.catalog == catalog)
      for (int i = 0; i < e.count; ++i) types.push_back(&e.types[i]);
  return types;
}
