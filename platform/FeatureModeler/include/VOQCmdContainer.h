#pragma once
// A menu of the host's interface: a named, ordered list of commands (each named by the
// command the host starts when the entry is chosen), as contextual sub-menus give them.
// A counted object; a new one holds one reference, its creator's.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQCmdContainer : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  explicit VOQCmdContainer(const VOQString& name) : name_(name) {}

  const VOQString& GetName() const { return name_; }
  // Appends the command `command`: S_OK; S_FALSE when the menu lists it already (a command
  // shows once); E_INVALIDARG for an empty name.
  HRESULT AddStarter(const VOQString& command);
  int GetNbStarters() const { return static_cast<int>(starters_.size()); }
  // The command of entry i, 1 to GetNbStarters(); an empty name outside.
  VOQString GetStarter(int i) const;

 protected:
  ~VOQCmdContainer() override = default;

 private:
  VOQString name_;
  std::vector<VOQString> starters_;
};
VOQDeclareHandle(VOQCmdContainer);
