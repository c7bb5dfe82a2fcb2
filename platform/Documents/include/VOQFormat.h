#pragma once
// A clipboard format of the host: a name registered once per process. Formats are compared
// by address.
#include "VOQList.h"

class VOQFormat {
 public:
  // The format registered under `name`, or null.
  static const VOQFormat* GetRegisteredFormat(const char* name);
  // Registers the format `name` (once: a second call answers the same format); null for a
  // null or empty name.
  static const VOQFormat* RegisterFormat(const char* name);
  const char* GetName() const { return name_; }

 private:
  explicit VOQFormat(const char* name) : name_(name) {}
  const char* name_;  // kept by the registry
};

using VOQListOfVOQFormat = VOQList<const VOQFormat*>;
