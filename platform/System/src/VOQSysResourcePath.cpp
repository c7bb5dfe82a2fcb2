/*
 * Finds resource files by trying a list of folders in order: those the caller added, those in an
 * environment variable, then the one shipped beside the library. The first folder where the file
 * opens wins, so earlier entries override the shipped resources.
 */
#include "VOQSysResourcePath.h"

#include <dlfcn.h>

#include <fstream>
#include <sstream>

#include "VOQSystemServices.h"

namespace {

// The folder "resources/<kind>" beside the folder of the library holding this code.
std::string ShippedFolder(const char* kind) {
  Dl_info info{};
  // Asks the loader which library holds this very function; "lib/libx.so" leads to
  // "lib/../resources/" and the kind.
  if (!dladdr(reinterpret_cast<void*>(&ShippedFolder), &info) || !info.dli_fname) return {};
  std::string lib = info.dli_fname;
  auto slash = lib.rfind('/');
  std::string dir = slash == std::string::npos ? "." : lib.substr(0, slash);
  return dir + "/../resources/" + kind;
}

}  // namespace

std::vector<std::string> VOQSysResourcePath::Folders(const std::vector<std::string>& added, const char* variable,
                                                     const char* kind) {
  std::vector<std::string> dirs = added;
  if (const char* env = VOQGetEnv(variable)) {
    std::stringstream ss(env);
    std::string d;
    // Empty parts are skipped, so "a::b" adds only a and b.
    while (std::getline(ss, d, ':'))
      if (!d.empty()) dirs.push_back(d);
  }
  dirs.push_back(ShippedFolder(kind));
  return dirs;
}

bool VOQSysResourcePath::IsPlainName(const std::string& name) {
  // Two dots are refused anywhere in the name, even in "a..b".
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

std::string VOQSysResourcePath::Find(const std::vector<std::string>& folders, const std::string& name) {
  if (!IsPlainName(name)) return {};
  for (const std::string& d : folders) {
    const std::string path = d + "/" + name;
    if (std::ifstream(path)) return path;
  }
  return {};
}
