#include "VOQHostModuleLoader.h"

#include <dlfcn.h>

#include <cstdlib>

#include "VOQHostError.h"

std::string VOQHostModuleLoader::ChoosePath(const std::string& option, const std::string& builtIn) {
  if (!option.empty()) return option;
  const char* env = std::getenv("VOQ_MODULE");
  if (env && *env) return env;
  return builtIn;
}

void VOQHostModuleLoader::Load(const std::string& path) {
  if (path.empty()) throw VOQHostError("no module library to load (use --module or VOQ_MODULE)");
  if (!dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
    const char* why = dlerror();
    throw VOQHostError("cannot load the module library " + path + ": " + (why ? why : "unknown reason"));
  }
}
