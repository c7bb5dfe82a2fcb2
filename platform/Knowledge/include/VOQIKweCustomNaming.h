#pragma once
// How the knowledge layer names a feature in its tree and expressions, when the feature
// names itself. The operations, in the order of the interface: UsesCustomName,
// IsNameEditable, IsNameTranslated, GetCustomName, GetNamingProvider. A feature without one
// is named as the knowledge layer does.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIKweCustomNaming : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIKweCustomNaming)
 public:
  // Whether the feature names itself (the answers below then count).
  virtual bool UsesCustomName() = 0;
  // Whether the user may rename the feature.
  virtual bool IsNameEditable() = 0;
  // Whether the name is translated into the user's language.
  virtual bool IsNameTranslated() = 0;
  // The name to show; empty: the knowledge layer's own.
  virtual VOQUnicodeString GetCustomName() = 0;
  // The object that names the feature's children, or null.
  virtual VOQBaseUnknown_var GetNamingProvider() = 0;
};
VOQDeclareHandle(VOQIKweCustomNaming);
