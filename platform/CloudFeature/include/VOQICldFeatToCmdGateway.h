#pragma once
// The gateway from a cloud feature to the command that edits it: a build hands the command
// figures of its result (the break-lines build: the point count of the mesh it copied), which
// the command shows in its dialog.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

class VOQICldFeatToCmdGateway : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldFeatToCmdGateway)
 public:
  // Hands `values` to the command. S_OK when delivered.
  virtual HRESULT SendToCommand(const VOQRawCollint& values) = 0;
};
VOQDeclareHandle(VOQICldFeatToCmdGateway);
inline constexpr IID IID_VOQICldFeatToCmdGateway = VOQICldFeatToCmdGateway::ClassId();
