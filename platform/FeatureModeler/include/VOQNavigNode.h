#pragma once
// A node of the host's feature tree: the host object that shows one tree instance
// (VOQNavigInstance). Its late type is that of the object shown followed by "_node"
// ("TrnImageMapping_node"), derived from "VOQNavigNode", so that modules extend the nodes of
// their own objects (VOQINavigElement, VOQINavigModify) and the platform every node
// (VOQIGraphNode).
#include "VOQExtensibleObject.h"

class VOQNavigInstance;

class VOQNavigNode : public VOQExtensibleObject {
  VOQDeclareClass
 public:
  // The instance the node shows, or null once the instance has gone.
  VOQNavigInstance* GetInstance() const { return instance_; }

 private:
  friend class VOQNavigInstance;
  VOQNavigNode(const char* lateType, VOQNavigInstance* instance) : VOQExtensibleObject(lateType), instance_(instance) {}
  VOQNavigInstance* instance_;  // plain pointer: the instance owns us
};
