#pragma once
// The image mapping's listener of its terrain's visualisation warnings: VOQIMmiGlobalListener
// on the feature extension "TrnImageMapping", a BOA data extension, registered with the
// terrain's global dispatcher by the terrain factory. The mapping shows when its terrain
// shows and hides when it hides.
#include "VOQIMmiGlobalListener.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingMmr3DListener : public VOQIMmiGlobalListener {
  VOQDeclareModuleClass(VOQTrnImageMappingMmr3DListener)
 public:
  VOQTrnImageMappingMmr3DListener() = default;
  ~VOQTrnImageMappingMmr3DListener() override = default;

  // On a warning of type 4 (the show state changed), the terrain's show state (its
  // VOQIVisProperties, the whole object; shown when it cannot be read) is given to the
  // mapping: shown (1) when the terrain is shown, else hidden (0), and a
  // VOQModifyVisProperties of the new value is dispatched through the mapping's model
  // events. Other warnings change nothing. E_FAIL once the mapping and its terrain are found
  // (the host goes on to its other listeners); E_UNEXPECTED with an assertion report for a
  // mapping without VOQITrnImageMapping or VOQIOsmExtension.
  HRESULT OnWarning(VOQMmrWarning* warning) override;
};
