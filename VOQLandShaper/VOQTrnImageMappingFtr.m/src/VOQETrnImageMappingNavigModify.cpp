/*
 * Draws the tree node of an image mapping by passing the mapping's icon name on to the graph node.
 * The name is asked for at each update, so one set through the icon interface shows the next time
 * the node is updated.
 */
#include "VOQETrnImageMappingNavigModify.h"

#include "VOQIGraphNode.h"
#include "VOQIIcon.h"
#include "VOQMetaClass.h"

namespace {
// The nodes of image mappings are tree nodes, whose drawing the host gives.
[[maybe_unused]] const VOQMetaClass* const kNodeType = VOQDeclareLateType("TrnImageMapping_node", "VOQNavigNode");
}  // namespace

VOQModuleClass(VOQETrnImageMappingNavigModify, VOQNodeExtension, "TrnImageMapping_node", TypeOfClass_CodeExtension)
VOQRegisterTIE(VOQINavigElement, VOQETrnImageMappingNavigModify)
VOQRegisterTIE(VOQINavigModify, VOQETrnImageMappingNavigModify)

void VOQETrnImageMappingNavigModify::UpdateNode(VOQNavigInstance* instance) {
  if (!instance) return;
  VOQIGraphNode_var graph = GetImpl();
  if (!graph) return;
  graph->SetState(0);
  VOQIIcon_var icon = instance->GetReference();
  VOQUnicodeString name;
  // With no icon interface or no name, only the state has been reset and no icon is set.
  if (icon && SUCCEEDED(icon->GetIconName(name))) graph->SetIconName(name);
}
