#pragma once
// The host's visualisation children: none. Each operation deletes a list already present in
// its outputs, sets them null and answers S_OK; a null output pointer gives E_FAIL.
#include "VOQIVisuChildren.h"

class VOQExtIVisuChildren : public VOQIVisuChildren {
 public:
  HRESULT GetChildrenToVisualize(VOQListValVOQBaseUnknown_var** children,
                                 VOQListValVOQBaseUnknown_var** second) override;
  HRESULT GetChildrenToVisualizeUnderMyRep(VOQListValVOQBaseUnknown_var** children) override;
};
