#pragma once
// The notification that an object changed: its representation must be built again.
#include "VOQNotification.h"

class VOQModify : public VOQNotification {
  VOQDeclareClass
 public:
  // `interfaceId`: the interface through which the object changed (VOQBaseUnknown's for a
  // change of the object as a whole); `kind`: what changed, 1 for the object's model.
  explicit VOQModify(VOQBaseUnknown* object = nullptr, const IID& interfaceId = VOQBaseUnknown::ClassId(),
                     int kind = 1)
      : VOQNotification(object), interfaceId_(interfaceId), kind_(kind) {}

  const IID& GetInterfaceId() const { return interfaceId_; }
  int GetKind() const { return kind_; }

 private:
  IID interfaceId_;
  int kind_;
};
