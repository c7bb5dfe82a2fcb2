/*
 * Copies the name and type when constructed and offers no way to change them, so a key stays
 * readable without its attribute.
 */
#pragma once
// A key: the attribute's name and value type.
#include <string>

#include "VOQISpecAttrKey.h"

class VOQSpecAttrKeyImpl : public VOQISpecAttrKey {
  VOQDeclareClass
 public:
  VOQSpecAttrKeyImpl(const char* name, VOQSpecAttrType type) : name_(name), type_(type) {}
  // The pointer is valid only while the key lives.
  const char* GetName() const override { return name_.c_str(); }
  VOQSpecAttrType GetType() const override { return type_; }

 private:
  std::string name_;
  VOQSpecAttrType type_;
};
