#pragma once
// The stand-in's command gateway: a data extension of every feature (late type
// "VOQSpecObject"), one per feature, that keeps what builds sent, in order, for the command
// side to read (the host's dialogs; tests). A test hides VOQICldFeatToCmdGateway on a
// feature (VOQISpecObject::HideInterface) to have a feature without command.
//
// SendToCommand answers S_OK and keeps a copy of the values; E_FAIL, nothing kept, when the
// fault point "VOQICldFeatToCmdGateway::SendToCommand" is armed.
#include <vector>

#include "VOQICldFeatToCmdGateway.h"

class VOQCldFeatToCmdGateway : public VOQICldFeatToCmdGateway {
  VOQDeclareClass
 public:
  HRESULT SendToCommand(const VOQRawCollint& values) override;
  // Keeps a copy of the list of pointers (not what they point to); E_FAIL, nothing kept, when
  // the fault point "VOQICldFeatToCmdGateway::SendToCommand" is armed.
  HRESULT SendToCommand(const VOQListPtrVOQBaseUnknown& values) override;

  // What was sent, in order: message i, 1 to GetNbMessages(); null outside.
  int GetNbMessages() const { return static_cast<int>(messages_.size()); }
  const VOQRawCollint* GetMessage(int i) const;
  void ClearMessages() {
    messages_.clear();
    pointerMessages_.clear();
  }
  // The lists of pointers sent, in order: 1 to GetNbPointerMessages(); null outside.
  int GetNbPointerMessages() const { return static_cast<int>(pointerMessages_.size()); }
  const VOQListPtrVOQBaseUnknown* GetPointerMessage(int i) const;

 private:
  std::vector<VOQRawCollint> messages_;
  std::vector<VOQListPtrVOQBaseUnknown> pointerMessages_;
};
