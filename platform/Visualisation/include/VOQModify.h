#pragma once
// The notification that an object changed: its representation must be built again.
#include "VOQNotification.h"

class VOQModify : public VOQNotification {
  VOQDeclareClass
 public:
  explicit VOQModify(VOQBaseUnknown* object = nullptr) : VOQNotification(object) {}
};
