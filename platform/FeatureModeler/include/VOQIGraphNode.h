#pragma once
// The drawing of a tree node: its state and its icon. Every node answers it (a platform
// extension of the late type "VOQNavigNode" that keeps both).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGraphNode : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGraphNode)
 public:
  // How the node is drawn: 0 plainly (a new node's state), 1 highlighted, 2 greyed.
  // E_INVALIDARG for another value.
  virtual HRESULT SetState(int state) = 0;
  virtual int GetState() = 0;
  // The name of the icon drawn before the node's text; empty for the host's default icon.
  virtual HRESULT SetIconName(const VOQUnicodeString& name) = 0;
  virtual VOQUnicodeString GetIconName() = 0;
};
VOQDeclareHandle(VOQIGraphNode);
