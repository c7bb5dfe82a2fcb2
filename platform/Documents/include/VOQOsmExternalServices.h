#pragma once
// External links of feature attributes (tk_external): whether a link still agrees with the
// element it points to, and breaking it.
//
// Common contract: E_FAIL, outputs untouched, for a null access or key, for a key whose
// name the feature's type does not declare or that is no external link, and when the fault
// point named after the operation ("VOQOsmExternalServices::SynchronizeStatus",
// "VOQOsmExternalServices::Synchronize", "VOQOsmExternalServices::Break") is armed. Only
// index 0 exists (E_INVALIDARG otherwise).
//
// A link is in sync while the element it points at is there: a knowledge value that its
// publisher still has (VOQIZvrObject::IsResolved), a universal link whose document lives
// (VOQOmbUniversalLink::IsResolved), any other object.
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"

class VOQOsmExternalServices {
 public:
  // Synchronisation status of an external link.
  enum Status : int {
    OutOfSync = 0,  // the link points at a value that its publisher no longer has
    InSync = 1,     // the pointed element is there (a VOQIZvrObject that is resolved, or any
                    // other object)
    NoLink = 2,     // the attribute points nowhere
  };
  // Sets `status` to the link's status; S_OK.
  static HRESULT SynchronizeStatus(int& status, VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int index = 0);
  // Brings the link up to date with its element, after it was made or the element moved;
  // `mode` 0 (the link follows its element) is the only mode (E_INVALIDARG otherwise). The
  // stand-in's links always follow their element, so this checks it: S_OK when the link is
  // in sync; E_FAIL when it points nowhere or at an element that is gone.
  static HRESULT Synchronize(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int mode = 0, int index = 0);
  // Cuts the link: the attribute then points nowhere (the stand-in's attributes keep no value
  // of their own beside the link). S_OK when a link was cut, S_FALSE when there was none.
  static HRESULT Break(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int index = 0);
};
