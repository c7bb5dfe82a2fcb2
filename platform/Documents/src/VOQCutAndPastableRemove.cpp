// The host's removal of objects through their container's clipboard behaviour.
#include <memory>

#include "VOQICutAndPastable.h"

HRESULT VOQCutAndPastableRemove(VOQBaseUnknown* container, VOQListValVOQBaseUnknown_var& objects, int& removed) {
  removed = 0;
  VOQICutAndPastable_var ccp = container;
  if (!ccp) return E_FAIL;
  std::unique_ptr<VOQListOfVOQFormat> formats(ccp->ListRemoveFormats(&objects));
  if (!formats || formats->Size() == 0) return E_FAIL;
  // List positions start at 1, so this is the first format offered; the size test above guarantees
  // that it exists.
  const VOQFormat* format = (*formats)[1];
  VOQListOfVOQPathElement boundary;
  ccp->BoundaryRemove(objects, &boundary, format);
  VOQListValVOQBaseUnknown_var leaves;
  for (const VOQPathElement& path : boundary)
    if (path.GetSize() > 0) leaves.Append(VOQBaseUnknown_var(path[path.GetSize() - 1]));
  // Only the leaves of the boundary are removed, not the caller's list as given. S_OK can
  // therefore come with a count of 0.
  removed = ccp->Remove(leaves, format);
  return S_OK;
}
