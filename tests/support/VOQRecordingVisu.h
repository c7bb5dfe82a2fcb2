#pragma once
// A visualisation that records the notifications it is sent (VOQI3DGeoVisu::ModifyRep), on
// features of the test late type "VOQTestNotified" (a kind of "VOQSpecObject", so that they
// have the platform's model events): the objects that follow others in tests of dispatches.
#include <string>
#include <vector>

#include "VOQExtIVisu.h"
#include "VOQI3DGeoVisu.h"
#include "VOQISpecObject.h"
#include "VOQRegistrationKit.h"

class VOQRecordingVisu : public VOQExtIVisu {
  VOQDeclareModuleClass(VOQRecordingVisu)
 public:
  struct Heard {
    std::string kind;            // the notification's class ("VOQModify", "VOQDelete" ...)
    const VOQBaseUnknown* about;  // its object
  };

  int ModifyRep(const VOQNotification& notification) override;
  const std::vector<Heard>& GetHeard() const { return heard_; }
  // The number of notifications of class `kind` heard.
  int Count(const std::string& kind) const;

  // A new feature of late type "VOQTestNotified" named `name`, outside any container.
  static VOQISpecObject_var MakeFeature(const char* name);
  // The recording visualisation of such a feature.
  static VOQRecordingVisu* Of(VOQBaseUnknown* feature);

 private:
  std::vector<Heard> heard_;
};
