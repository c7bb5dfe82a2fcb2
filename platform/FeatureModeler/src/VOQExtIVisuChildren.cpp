/*
 * Answers that there are no children to show: a list passed in is deleted and its pointer set to
 * null, so it must come from new or be null.
 */
#include "VOQExtIVisuChildren.h"

namespace {
void Empty(VOQListValVOQBaseUnknown_var** list) {
  delete *list;
  *list = nullptr;
}
}  // namespace

HRESULT VOQExtIVisuChildren::GetChildrenToVisualize(VOQListValVOQBaseUnknown_var** children,
                                                    VOQListValVOQBaseUnknown_var** second) {
  // Checked before either list is touched, so a failed call changes nothing.
  if (!children || !second) return E_FAIL;
  Empty(children);
  Empty(second);
  return S_OK;
}

HRESULT VOQExtIVisuChildren::GetChildrenToVisualizeUnderMyRep(VOQListValVOQBaseUnknown_var** children) {
  if (!children) return E_FAIL;
  Empty(children);
  return S_OK;
}
