#pragma once
// The notification that an object is being removed: its representation goes with it.
#include "VOQNotification.h"

class VOQDelete : public VOQNotification {
  VOQDeclareClass
 public:
  explicit VOQDelete(VOQBaseUnknown* object = nullptr) : VOQNotification(object) {}
};
