#pragma once
// A reader factory that also converts options given as texts (names and values, the form the
// host's import engine takes) into its classical form (numeric values and names). Every
// reader factory of the stand-in answers it besides VOQICloudReadFileFactory.
#include "VOQICloudReadFileFactory.h"

class VOQICloudReadReverseFileFactory : public VOQICloudReadFileFactory {
  VOQDeclareInterface(VOQICloudReadReverseFileFactory)
 public:
  // The option conversion: for each index i, names[i] with values[i] parsed as a number
  // (the "C" locale's notation) becomes one classical option; `classicalValues` and
  // `classicalNames` are replaced. S_OK; E_INVALIDARG, outputs emptied, when the lists
  // differ in size, a name is no option of the format or a value is not a number the option
  // accepts.
  virtual HRESULT ConvertOptionsInClassicalFormat(const VOQListValVOQUnicodeString& names,
                                                  const VOQListValVOQUnicodeString& values,
                                                  VOQRawColldouble& classicalValues,
                                                  VOQListValVOQUnicodeString& classicalNames) = 0;
};
VOQDeclareHandle(VOQICloudReadReverseFileFactory);
