/*
 * Keeps the messages a feature sends to a command until they are read back by position. Integer
 * lists and object pointer lists go into two separate sequences, each numbered on its own, so the
 * order between the two kinds is not kept.
 */
#include "VOQCldFeatToCmdGateway.h"

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"

VOQImplementInterface(VOQICldFeatToCmdGateway, VOQBaseUnknown)

VOQImplementClass(VOQCldFeatToCmdGateway, TypeOfClass_DataExtension, VOQICldFeatToCmdGateway, "VOQSpecObject")

HRESULT VOQCldFeatToCmdGateway::SendToCommand(const VOQRawCollint& values) {
  // A failure here stores nothing, so the numbering of later messages is unaffected.
  if (VOQFaultPoints::Hit("VOQICldFeatToCmdGateway::SendToCommand")) return E_FAIL;
  messages_.push_back(values);
  return S_OK;
}

const VOQRawCollint* VOQCldFeatToCmdGateway::GetMessage(int i) const {
  // Numbers start at 1: with three messages, 3 reads element 2, while 0 and 4 give null.
  if (i < 1 || i > GetNbMessages()) return nullptr;
  return &messages_[static_cast<std::size_t>(i - 1)];
}

HRESULT VOQCldFeatToCmdGateway::SendToCommand(const VOQListPtrVOQBaseUnknown& values) {
  if (VOQFaultPoints::Hit("VOQICldFeatToCmdGateway::SendToCommand")) return E_FAIL;
  pointerMessages_.push_back(values);
  return S_OK;
}

const VOQListPtrVOQBaseUnknown* VOQCldFeatToCmdGateway::GetPointerMessage(int i) const {
  // The bound is the pointer message count; integer messages do not shift these numbers.
  if (i < 1 || i > GetNbPointerMessages()) return nullptr;
  return &pointerMessages_[static_cast<std::size_t>(i - 1)];
}

namespace {
VOQBaseUnknown* NewGateway() { return new VOQCldFeatToCmdGateway; }
VOQBaseUnknown* CreateGateway(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldFeatToCmdGateway::MetaObject(), VOQICldFeatToCmdGateway::ClassId(),
                     &NewGateway);
}
VOQFillDictionary gatewayEntry{VOQCldFeatToCmdGateway::MetaObject(), VOQICldFeatToCmdGateway::MetaObject(),
                               &CreateGateway, nullptr, 1};
}  // namespace
