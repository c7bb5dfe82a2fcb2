#pragma once
// The notifications that the host sends to the visualisation of an object
// (VOQI3DGeoVisu::ModifyRep): the object changed (VOQModify) or is being removed (VOQDelete).
// A receiver tells them apart by meta class (GetMetaObject()->IsAKindOf("VOQDelete")).
//
// Notifications are plain values of the object model, made on the stack or with new.
#include "VOQBaseUnknown.h"

class VOQNotification : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // The object the notification is about (not counted; null when none was given).
  VOQBaseUnknown* GetObject() const { return object_; }

 protected:
  explicit VOQNotification(VOQBaseUnknown* object) : object_(object) {}

 private:
  VOQBaseUnknown* object_;
};
