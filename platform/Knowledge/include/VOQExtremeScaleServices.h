#pragma once
// The user's current units and the model's scale.
#include "VOQBaseUnknown.h"
#include "VOQIZvrMagnitude.h"
#include "VOQIZvrUnit.h"

class VOQExtremeScaleServices {
 public:
  // The current unit of `magnitude` (the unit in which values are shown to the user). The
  // defaults are MM, MM2, DEG and NONE; `context` (a feature or a document) does not change
  // the answer. Null for a null magnitude.
  static VOQIZvrUnit_var GetCurrentUnit(const VOQIZvrMagnitude_var& magnitude, VOQBaseUnknown* context = nullptr);
  // Makes unit `unit` the current unit of its magnitude. E_FAIL for an unknown unit.
  static HRESULT SetCurrentUnit(const VOQString& unit);
  // Back to the default units.
  static void ResetCurrentUnits();

  // The scale of the model that `context` (a feature or a VOQDocument) belongs to: 1 for a
  // standard model, and 1 when the context has no document.
  static double GetModelScale(VOQBaseUnknown* context);
  // Sets the scale of the context's model. E_FAIL when the context has no document or the
  // scale is not positive.
  static HRESULT SetModelScale(VOQBaseUnknown* context, double scale);
};
