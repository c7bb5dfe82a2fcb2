/*
 * Declares the late type "VOQNavigNode" at load, without a base.
 */
#include "VOQNavigNode.h"

namespace {
const VOQMetaClass* const kNodeType = VOQDeclareLateType("VOQNavigNode", nullptr);
}

VOQImplementClass(VOQNavigNode, TypeOfClass_Implementation, VOQBaseUnknown, "VOQNavigNode")
