// Meta objects of the document and product-structure interfaces, and the late types of the
// PLM entities.
#include "VOQICutAndPastable.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQIPLMLinkable.h"
#include "VOQIPLMNavOccurrence.h"
#include "VOQIPLMNavReference.h"
#include "VOQMetaClass.h"

VOQImplementInterface(VOQIPLMComponent, VOQBaseUnknown)
VOQImplementInterface(VOQIPLMNavReference, VOQIPLMComponent)
VOQImplementInterface(VOQIPLMNavOccurrence, VOQIPLMComponent)
VOQImplementInterface(VOQILinkableObject, VOQBaseUnknown)
VOQImplementInterface(VOQIPLMLinkable, VOQBaseUnknown)
VOQImplementInterface(VOQICutAndPastable, VOQBaseUnknown)

namespace {
// References and occurrences are both PLM components: an extension registered for
// "VOQPLMComponent" reaches both.
const VOQMetaClass* const kComponentType = VOQDeclareLateType("VOQPLMComponent", nullptr);
const VOQMetaClass* const kReferenceType = VOQDeclareLateType("VOQPLMReference", "VOQPLMComponent");
const VOQMetaClass* const kOccurrenceType = VOQDeclareLateType("VOQPLMOccurrence", "VOQPLMComponent");
}  // namespace
