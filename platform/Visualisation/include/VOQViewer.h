#pragma once
// A 3D viewer of the host's windows. The stand-in draws nothing on screen: a viewer records
// the infinite environment (the named background and lighting set) it is asked to show.
//
// The viewer the user selected and the current one are process-wide, null until the host
// (or a test) sets them; the viewer of the current layout's current window is reached through
// VOQFrmLayout.
#include <string>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQViewer : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // A new viewer (the caller's one reference) showing the environment "Default"; null when
  // memory is exhausted.
  static VOQViewer* Create();

  // Not counted; null when there is none.
  static VOQViewer* GetSelectedViewer();
  static VOQViewer* GetCurrentViewer();
  // Make `viewer` the selected or the current one (a reference is kept until another is
  // set); null leaves none.
  static void SetSelectedViewer(VOQViewer* viewer);
  static void SetCurrentViewer(VOQViewer* viewer);

  // Shows the infinite environment named `name` ("BlueDesign", ...). S_OK; E_INVALIDARG
  // (nothing changes) for a null or empty name.
  HRESULT SetInfiniteEnvironment(const char* name);
  const std::string& GetInfiniteEnvironment() const { return environment_; }
  // How many times an environment was set.
  int GetNbEnvironmentChanges() const { return changes_; }

 protected:
  VOQViewer() = default;
  ~VOQViewer() override = default;

 private:
  std::string environment_ = "Default";
  int changes_ = 0;
};
VOQDeclareHandle(VOQViewer);
