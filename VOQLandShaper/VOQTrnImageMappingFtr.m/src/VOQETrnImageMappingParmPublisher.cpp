/*
 * Shows an image mapping's images to a knowledge-layer visitor ahead of the mapping's own
 * parameters. The images come from the "ImageInternal" list attribute, read through the attribute
 * access of the same feature.
 */
#include "VOQETrnImageMappingParmPublisher.h"

#include "VOQAssert.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnImageMapping.h"
#include "VOQZvr_VisitNewLitt.h"

VOQModuleClass(VOQETrnImageMappingParmPublisher, VOQBaseUnknown, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterTIE(VOQIParmPublisher, VOQETrnImageMappingParmPublisher)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingParmPublisher";
}

void VOQETrnImageMappingParmPublisher::VisitChildren(VOQIVisitor* visitor, int flag) {
  if (!visitor) {
    VOQZvrInstanceAdapter::VisitChildren(visitor, flag);
    return;
  }
  VOQITrnImageMapping_var mapping = GetImpl();
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  VOQISpecAttrAccess_var access = mapping;
  VOQISpecAttrKey_var list;
  if (access) list.Attach(access->GetAttrKey("ImageInternal"));
  // Starting at -1 keeps the loop from running when the access or the list is missing, so control
  // falls through to the base's visit.
  int count = -1;
  if (!access || !list) __OmyAssertionFailed(kSource, __LINE__);
  else if (FAILED(mapping->GetNbImages(count, false)) || count < 0) __OmyAssertionFailed(kSource, __LINE__);
  // List positions start at 1: a count of 3 visits positions 1, 2 and 3, and a count of 0 visits
  // none. A position that gives no feature is skipped.
  for (int i = 1; i <= count; ++i)
    if (VOQISpecObject_var image = access->GetSpecObject(list, i)) VOQZvr_VisitNewLitt(image, visitor, 1, flag);
  VOQZvrInstanceAdapter::VisitChildren(visitor, flag);
}
