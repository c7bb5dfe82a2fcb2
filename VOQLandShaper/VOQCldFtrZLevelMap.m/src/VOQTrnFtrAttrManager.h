#pragma once
// The attribute manager of the terrain and Z-level map feature implementations: the
// platform's VOQCivilFtrAttrManager on one feature's attribute access, whose key-based
// accessors (lists of features, of doubles, of integers, strings) the implementations use.
// It adds nothing but its virtual destructor.
#include "VOQCivilFtrAttrManager.h"

class VOQTrnFtrAttrManager : public VOQCivilFtrAttrManager {
 public:
  explicit VOQTrnFtrAttrManager(VOQISpecAttrAccess* access) : VOQCivilFtrAttrManager(access) {}
  ~VOQTrnFtrAttrManager() override;
};
