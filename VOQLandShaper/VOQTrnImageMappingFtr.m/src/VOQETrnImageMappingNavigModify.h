#pragma once
// The tree node of an image mapping (late type "TrnImageMapping_node"): VOQINavigElement and
// VOQINavigModify, two ties over one code extension of the node (so both reach the same
// object), with the host's node behaviour (VOQNodeExtension) but for the drawing of the node:
// it shows the icon of the image mapping it stands for.
#include "VOQINavigElement.h"
#include "VOQINavigModify.h"
#include "VOQNodeExtension.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingNavigModify : public VOQNodeExtension {
  VOQDeclareModuleClass(VOQETrnImageMappingNavigModify)
 public:
  VOQETrnImageMappingNavigModify() = default;
  ~VOQETrnImageMappingNavigModify() override = default;

  // Nothing for a null instance. Otherwise the node's drawing (VOQIGraphNode) is set plain
  // (state 0) and given the icon name of the instance's object (its VOQIIcon), when it has
  // one.
  void UpdateNode(VOQNavigInstance* instance) override;
};
