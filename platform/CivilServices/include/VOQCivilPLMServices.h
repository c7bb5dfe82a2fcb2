#pragma once
// The host's civil-engineering services on the product structure.
#include "VOQIPLMNavReference.h"
#include "VOQTypes.h"

class VOQCivilPLMServices {
 public:
  // Brings what follows the reference up to date after its data changed: the reference's
  // geolocation, when it has one, publishes its values (VOQIGLExtension::Update). S_OK, also
  // for a reference without geolocation; E_FAIL for a null reference, when the geolocation's
  // update fails, and when the fault point "VOQCivilPLMServices::Update" is armed.
  static HRESULT Update(const VOQIPLMNavReference_var& reference);
};
