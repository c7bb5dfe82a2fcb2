/*
 * Keeps one format object per name for the life of the process, so callers can compare formats by
 * pointer.
 */
#include "VOQFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace {
struct Registered {
  // Held on the heap because the format is built on this string's characters, which must not move
  // when the vector grows.
  std::unique_ptr<std::string> name;
  std::unique_ptr<VOQFormat> format;
};
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}
}  // namespace

const VOQFormat* VOQFormat::GetRegisteredFormat(const char* name) {
  if (!name) return nullptr;
  for (const Registered& r : Registry())
    if (*r.name == name) return r.format.get();
  return nullptr;
}

const VOQFormat* VOQFormat::RegisterFormat(const char* name) {
  if (!name || !*name) return nullptr;
  if (const VOQFormat* known = GetRegisteredFormat(name)) return known;
  Registered r{std::make_unique<std::string>(name), nullptr};
  r.format.reset(new VOQFormat(r.name->c_str()));
  Registry().push_back(std::move(r));
  return Registry().back().format.get();
}
