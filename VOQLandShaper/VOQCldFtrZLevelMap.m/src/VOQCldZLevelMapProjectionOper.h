#pragma once
// The contour operator's projections (VOQCldProjectionOper), owned and deleted through a
// pointer of this class: the Z-level map's labels, passes and spot heights on the inputs,
// and the smoothed curves of smoothing mode 4. Nothing is added to the platform operator.
#include "VOQCldProjectionOper.h"

class VOQCldZLevelMapProjectionOper : public VOQCldProjectionOper {
 public:
  VOQCldZLevelMapProjectionOper() = default;
  ~VOQCldZLevelMapProjectionOper() override;
};
