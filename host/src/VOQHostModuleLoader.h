#pragma once
// Loads the module library into the host process, as the host loads its modules: dlopen
// with every symbol resolved now and made global, so that the module's static registrations
// extend the host's dictionary. The library stays loaded for the life of the process (the
// features made from it must never outlive their code).
//
// Errors (VOQHostError): the library cannot be loaded; the message holds dlerror's reason.
#include <string>

class VOQHostModuleLoader {
 public:
  // The library to load: `option` when not empty (--module), else the environment variable
  // VOQ_MODULE when set and not empty, else `builtIn` (the path known when the host was built).
  static std::string ChoosePath(const std::string& option, const std::string& builtIn);
  static void Load(const std::string& path);
};
