#pragma once
// The configuration context of the platform's cloud layer: one setting for the whole process,
// null (no particular context) until someone sets it. Whoever sets it sets it back to null
// when done. Thread-safe to read and write; the context object must outlive its use.
#include "VOQCldConfigurationContext.h"

class VOQCldConfigurations {
 public:
  static void SetContext(const VOQCldConfigurationContext* context);
  static const VOQCldConfigurationContext* GetContext();
};
