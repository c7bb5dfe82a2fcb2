// Meta objects of the knowledge layer's interfaces, and the late type of its parameters.
#include "VOQIInstance.h"
#include "VOQIKweCustomNaming.h"
#include "VOQIParmAsStored.h"
#include "VOQIParmFormat.h"
#include "VOQIParmPublisher.h"
#include "VOQIValue.h"
#include "VOQIVisitor.h"
#include "VOQIScalesServices.h"
#include "VOQIZvrMagnitude.h"
#include "VOQIZvrParm.h"
#include "VOQIZvrParmFactory.h"
#include "VOQIZvrParmManipulator.h"
#include "VOQIZvrUnit.h"
#include "VOQMetaClass.h"

VOQImplementInterface(VOQIZvrUnit, VOQBaseUnknown)
VOQImplementInterface(VOQIZvrMagnitude, VOQBaseUnknown)
VOQImplementInterface(VOQIZvrParmManipulator, VOQBaseUnknown)
VOQImplementInterface(VOQIZvrParm, VOQISpecObject)
VOQImplementInterface(VOQIParmAsStored, VOQBaseUnknown)
VOQImplementInterface(VOQIZvrParmFactory, VOQBaseUnknown)
VOQImplementInterface(VOQIScalesServices, VOQBaseUnknown)
VOQImplementInterface(VOQIValue, VOQBaseUnknown)
VOQImplementInterface(VOQIParmFormat, VOQBaseUnknown)
VOQImplementInterface(VOQIVisitor, VOQBaseUnknown)
VOQImplementInterface(VOQIParmPublisher, VOQBaseUnknown)
VOQImplementInterface(VOQIInstance, VOQBaseUnknown)
VOQImplementInterface(VOQIKweCustomNaming, VOQBaseUnknown)

namespace {
// Parameters are spec objects: the platform's feature extensions reach them too.
const VOQMetaClass* const kParmType = VOQDeclareLateType("VOQZvrParm", "VOQSpecObject");
}
