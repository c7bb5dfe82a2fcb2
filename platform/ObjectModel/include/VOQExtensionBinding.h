#pragma once
// Binds the next VOQBaseUnknown constructed on this thread to the object it extends, so that
// an extension's constructor can already query its own object.
class VOQBaseUnknown;

class VOQExtensionBinding {
 public:
  explicit VOQExtensionBinding(VOQBaseUnknown* extended);
  ~VOQExtensionBinding();
  VOQExtensionBinding(const VOQExtensionBinding&) = delete;
  VOQExtensionBinding& operator=(const VOQExtensionBinding&) = delete;
  // The pending object, consumed by the first constructor that asks.
  static VOQBaseUnknown* Take();

 private:
  VOQBaseUnknown* previous_;
};
