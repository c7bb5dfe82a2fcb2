#pragma once
// The children that the host's visualisation shows with a feature.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);

class VOQIVisuChildren : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIVisuChildren)
 public:
  // *children: a new list (owned by the caller) of the objects to show with the feature, or
  // null for none; *second: a second such list (objects shown in their own right), or null.
  virtual HRESULT GetChildrenToVisualize(VOQListValVOQBaseUnknown_var** children,
                                         VOQListValVOQBaseUnknown_var** second) = 0;
  // *children: the objects shown under the feature's own representation, or null.
  virtual HRESULT GetChildrenToVisualizeUnderMyRep(VOQListValVOQBaseUnknown_var** children) = 0;
};
VOQDeclareHandle(VOQIVisuChildren);
