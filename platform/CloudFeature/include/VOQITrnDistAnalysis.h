#pragma once
// The terrain side of a distance analysis ("TrnDistAnalysis" of catalog "VeltrixPhase2.feat"):
// the working zones that restrict the measured points. The module implements it on the
// feature, which also answers the host's VOQICldDistAnalysis. The zones are kept in the
// feature's "ListWorkingZone" list, in order; when there are any, only the source points that
// lie in one of their closed domains are measured.
#include "VOQBaseUnknown.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQITrnDistAnalysis : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnDistAnalysis)
 public:
  // Appends a zone that is none of the analysis's targets or sources and not yet a zone.
  virtual HRESULT AddWorkingZone(VOQISpecObject_var& zone) = 0;
  virtual HRESULT RemoveWorkingZone(VOQISpecObject_var& zone) = 0;
  // Replaces the zones with the list as it is.
  virtual HRESULT SetWorkingZones(VOQListValVOQISpecObject_var& zones) = 0;
  // The zones, in order (the output list is emptied first).
  virtual HRESULT GetWorkingZones(VOQListValVOQISpecObject_var& zones) = 0;
};
VOQDeclareHandle(VOQITrnDistAnalysis);
inline constexpr IID IID_VOQITrnDistAnalysis = VOQITrnDistAnalysis::ClassId();
