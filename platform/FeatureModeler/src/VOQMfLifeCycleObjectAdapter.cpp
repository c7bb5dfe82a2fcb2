/*
 * Turns a life cycle remove into RemoveFromModel on the feature behind the adapter; objects that
 * are not features are left alone.
 */
#include "VOQMfLifeCycleObjectAdapter.h"

#include "VOQISpecObject.h"

VOQImplementClass(VOQMfLifeCycleObjectAdapter, TypeOfClass_Implementation, LifeCycleObject, "")

void VOQMfLifeCycleObjectAdapter::remove(int) {
  if (auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl())) feature->RemoveFromModel();
}
