/*
 * Forwards update requests and the up-to-date flag to the feature behind the adapter. Without a
 * feature, an update fails and the state reads as not up to date.
 */
#include "VOQOsmUpdateAdapter.h"

#include "VOQISpecObject.h"

namespace {
VOQISpecObject* FeatureOf(const VOQBaseUnknown* extension) {
  VOQBaseUnknown* object = extension->GetImpl();
  // An adapter that is its own GetImpl extends nothing.
  return object == extension ? nullptr : dynamic_cast<VOQISpecObject*>(object);
}
}  // namespace

HRESULT VOQOsmUpdateAdapter::Update() {
  VOQISpecObject* feature = FeatureOf(this);
  // RunBuild and not Update, which would call this method again without end.
  return feature ? feature->RunBuild() : E_FAIL;
}

int VOQOsmUpdateAdapter::IsUpToDate() {
  VOQISpecObject* feature = FeatureOf(this);
  return feature ? feature->IsUpToDate() : 0;
}

void VOQOsmUpdateAdapter::SetUpToDate(bool upToDate) {
  if (VOQISpecObject* feature = FeatureOf(this)) feature->SetUpToDate(upToDate);
}
