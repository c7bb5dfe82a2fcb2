#pragma once
// The gateway from a cloud feature to the command that edits it: a build hands the command
// figures of its result (the break-lines build: the point count of the mesh it copied), which
// the command shows in its dialog.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListPtr(VOQBaseUnknown);

class VOQICldFeatToCmdGateway : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldFeatToCmdGateway)
 public:
  // Hands `values` to the command. S_OK when delivered.
  virtual HRESULT SendToCommand(const VOQRawCollint& values) = 0;
  // Hands `values` to the command: pointers to data that the sender keeps until its next
  // build (the geolocated-import build sends pointers to its VOQUnicodeString statistics
  // lines, converted to this pointer type). S_OK when delivered.
  virtual HRESULT SendToCommand(const VOQListPtrVOQBaseUnknown& values) = 0;
};
VOQDeclareHandle(VOQICldFeatToCmdGateway);
inline constexpr IID IID_VOQICldFeatToCmdGateway = VOQICldFeatToCmdGateway::ClassId();
