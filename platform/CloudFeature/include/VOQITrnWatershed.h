#pragma once
// The watershed feature ("TrnWatershed" of catalog "Dunmere.feat"): the water-flow analysis
// of a terrain. The module implements it on the feature.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQITrnWatershed : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnWatershed)
 public:
  // "ExtendedMode", a boolean byte.
  virtual HRESULT SetExtendedMode(const unsigned char& extended) = 0;
  // "DisplayMode": the phases the build runs, a mask of which the low 8 bits are stored.
  virtual HRESULT SetDisplayMode(const unsigned short& mode) = 0;
  virtual HRESULT SetMaximumExtensionLength(const double& length) = 0;
  virtual HRESULT SetMinimumExtensionCovering(const double& covering) = 0;
  // The depth under which basins are merged (millimetres).
  virtual HRESULT SetDepthThreshold(const double& depth) = 0;
  virtual HRESULT SetAreaThreshold(const double& area) = 0;
};
VOQDeclareHandle(VOQITrnWatershed);
inline constexpr IID IID_VOQITrnWatershed = VOQITrnWatershed::ClassId();
