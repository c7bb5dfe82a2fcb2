#pragma once
// The host's update behaviour, base of the update extensions of the module: Update runs the
// feature's build (VOQISpecObject::RunBuild) and answers its result; the up-to-date state is
// the feature's. Every operation answers E_FAIL (IsUpToDate: 0) when the extension extends
// no feature.
#include "VOQIOsmUpdate.h"

class VOQOsmUpdateAdapter : public VOQIOsmUpdate {
 public:
  HRESULT Update() override;
  int IsUpToDate() override;
  void SetUpToDate(bool upToDate) override;
};
