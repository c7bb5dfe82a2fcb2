/*
 * Answers the host's two clipboard questions for an image mapping through a status and a message;
 * both answers return S_OK, so a refusal shows only in the status.
 */
#include "VOQETrnImageMappingCCPable.h"

#include "VOQMsgCatalog.h"

VOQModuleClass(VOQETrnImageMappingCCPable, VOQICCPable, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICCPable, VOQETrnImageMappingCCPable)

HRESULT VOQETrnImageMappingCCPable::AllowOperation(VOQBaseUnknown*, int& status, VOQUnicodeString& message) {
  status = 1;
  message = VOQUnicodeString();
  return S_OK;
}

HRESULT VOQETrnImageMappingCCPable::RefuseCopy(VOQBaseUnknown*, int& status, VOQUnicodeString& message) {
  status = 0;
  message = VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", "NoCopy");
  return S_OK;
}
