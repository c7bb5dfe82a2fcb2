/*
 * Holds at most one dlopen reference per object, so a repeated Load still needs only one dlclose.
 */
#include "VOQModuleLoader.h"

#include <dlfcn.h>

bool VOQModuleLoader::Load() {
  if (handle_) return true;
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = dlerror();
  return handle_ != nullptr;
}

bool VOQModuleLoader::Unload() {
  if (!handle_) return !IsMapped();
  dlclose(handle_);
  handle_ = nullptr;
  return !IsMapped();
}

void* VOQModuleLoader::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

bool VOQModuleLoader::IsMapped() const {
  // RTLD_NOLOAD also adds a reference when it finds the library; unless it were given back, this
  // check would itself keep the library mapped.
  void* h = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!h) return false;
  dlclose(h);
  return true;
}
