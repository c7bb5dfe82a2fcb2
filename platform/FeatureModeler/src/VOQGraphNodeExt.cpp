// The drawing of every tree node: a data extension of the late type "VOQNavigNode".
#include "VOQDictionary.h"
#include "VOQIGraphNode.h"

class VOQGraphNodeExt : public VOQIGraphNode {
  VOQDeclareClass
 public:
  HRESULT SetState(int state) override {
    if (state < 0 || state > 2) return E_INVALIDARG;
    state_ = state;
    return S_OK;
  }
  int GetState() override { return state_; }
  HRESULT SetIconName(const VOQUnicodeString& name) override {
    icon_ = name;
    return S_OK;
  }
  VOQUnicodeString GetIconName() override { return icon_; }

 private:
  int state_ = 0;
  VOQUnicodeString icon_;
};

VOQImplementClass(VOQGraphNodeExt, TypeOfClass_DataExtension, VOQIGraphNode, "VOQNavigNode")
VOQImplementPlatformBOA(VOQGraphNodeExt, VOQIGraphNode)
