// VOQICldDisplayModesEdit of cloud bodies: the display modes of one body.
#include "VOQDictionary.h"
#include "VOQICldDisplayModesEdit.h"

VOQImplementInterface(VOQICldDisplayModesEdit, VOQBaseUnknown)

class VOQCldDisplayModesEdit : public VOQICldDisplayModesEdit {
  VOQDeclareClass
 public:
  // The caller gets a copy; changing it has no effect on the body until it is passed to
  // SetDisplayModes.
  HRESULT GetDisplayModes(VOQCldDisplayModes& modes) override {
    modes = modes_;
    return S_OK;
  }
  HRESULT SetDisplayModes(const VOQCldDisplayModes& modes) override {
    modes_ = modes;
    return S_OK;
  }

 private:
  VOQCldDisplayModes modes_;
};

// A data extension, because modes_ is state that has to stay with the one body it extends.
VOQImplementClass(VOQCldDisplayModesEdit, TypeOfClass_DataExtension, VOQICldDisplayModesEdit, "VOQCldBody")

namespace {
VOQBaseUnknown* MakeDisplayModes() { return new VOQCldDisplayModesEdit(); }
VOQBaseUnknown* CreateDisplayModes(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldDisplayModesEdit::MetaObject(), VOQICldDisplayModesEdit::ClassId(),
                     &MakeDisplayModes);
}
// Enters the implementation and its interface in the dictionary at load, so a query on a cloud
// body can reach CreateDisplayModes.
VOQFillDictionary g_displayModesEntry(VOQCldDisplayModesEdit::MetaObject(), VOQICldDisplayModesEdit::MetaObject(),
                                      &CreateDisplayModes, nullptr, 1);
}  // namespace
