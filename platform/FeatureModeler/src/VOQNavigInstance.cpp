/*
 * Builds the tree instance of an object together with its node, whose late type is named after the
 * object's. The two point at each other, so the destructor cuts the node's link before releasing
 * it.
 */
#include "VOQNavigInstance.h"

#include <string>

#include "VOQMetaClass.h"

VOQImplementClass(VOQNavigInstance, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQNavigInstance* VOQNavigInstance::Create(VOQBaseUnknown* reference) {
  auto* shown = reference ? dynamic_cast<VOQExtensibleObject*>(reference->GetImpl()) : nullptr;
  if (!shown || !*shown->GetLateType()) return nullptr;
  // A late type "Line" gives "Line_node", declared with VOQNavigNode as its base.
  const std::string type = std::string(shown->GetLateType()) + "_node";
  VOQDeclareLateType(type.c_str(), "VOQNavigNode");
  auto* instance = new VOQNavigInstance(shown);
  if (!instance) return nullptr;
  instance->node_ = new VOQNavigNode(type.c_str(), instance);
  if (!instance->node_) {
    instance->Release();
    return nullptr;
  }
  return instance;
}

VOQNavigInstance::~VOQNavigInstance() {
  if (!node_) return;
  // The extensions go first, while the node can still reach its instance.
  node_->ReleaseExtensions();
  node_->instance_ = nullptr;
  node_->Release();
}
