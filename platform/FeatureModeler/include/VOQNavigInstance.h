#pragma once
// An instance of the host's feature tree: one object shown in the tree, with its node
// (VOQNavigNode). The stand-in's tree is flat: instances are made for objects one by one.
#include "VOQBaseUnknown.h"
#include "VOQNavigNode.h"
#include "VOQVar.h"

class VOQNavigInstance : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // An instance showing `reference` (a host object of a late type; a reference is kept),
  // counted for the caller, with its node of late type "<late type>_node". Null for a null
  // reference, an object of no late type, or when memory is exhausted.
  static VOQNavigInstance* Create(VOQBaseUnknown* reference);
  // The node's extensions go first, then the node.
  ~VOQNavigInstance() override;

  // The object shown, not counted.
  VOQBaseUnknown* GetReference() const { return reference_.get(); }
  // The node, not counted: it lives as long as the instance.
  VOQNavigNode* GetNode() const { return node_; }

 private:
  explicit VOQNavigInstance(VOQBaseUnknown* reference) : reference_(reference) {}
  VOQBaseUnknown_var reference_;
  VOQNavigNode* node_ = nullptr;  // counted
};
