#pragma once
// The break-lines feature of the cloud editor (late type "CldBreakLines"): a terrain mesh and
// the scans (polylines) to insert into it as break lines. Each operation answers the status
// of the attribute accessor it calls.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQICldBreakLines : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldBreakLines)
 public:
  // "Mesh": the terrain mesh feature.
  virtual HRESULT SetMesh(const VOQISpecObject_var& mesh) = 0;
  virtual HRESULT GetMesh(VOQISpecObject_var& mesh) = 0;
  // "Scan": the break lines, in order.
  virtual HRESULT SetScans(const VOQListValVOQISpecObject_var& scans) = 0;
  virtual HRESULT GetScans(VOQListValVOQISpecObject_var& scans) = 0;
};
VOQDeclareHandle(VOQICldBreakLines);
inline constexpr IID IID_VOQICldBreakLines = VOQICldBreakLines::ClassId();
