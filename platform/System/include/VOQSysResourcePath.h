#pragma once
// Where the host finds the resource files that modules ship beside their libraries (message
// catalogs, shader files): a kind's folders, searched in order, are the folders a caller
// added (the latest first), those of the kind's environment variable (a ":"-separated list),
// and the folder "resources/<kind>" beside the folder of the host's library.
#include <string>
#include <vector>

class VOQSysResourcePath {
 public:
  // The folders searched, in order. `added` are the caller's, `variable` the environment
  // variable's name (read through VOQGetEnv at each call), `kind` the shipped folder's name.
  static std::vector<std::string> Folders(const std::vector<std::string>& added, const char* variable,
                                          const char* kind);
  // True when `name` is a plain file name that cannot leave a folder: not empty, without "/"
  // and without "..".
  static bool IsPlainName(const std::string& name);
  // The path of the first folder of `folders` that holds a readable file `name` (a plain
  // name), or empty.
  static std::string Find(const std::vector<std::string>& folders, const std::string& name);
};
