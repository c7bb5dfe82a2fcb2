/*
 * Reduces a visibility to 1 or 0, whatever the child; a null status pointer fails.
 */
#include "VOQGmoSpecVisibleChildAdapter.h"

HRESULT VOQGmoSpecVisibleChildAdapter::VisibilityChildStatus(int visibility, const VOQBaseUnknown*, int* status) {
  if (!status) return E_FAIL;
  *status = visibility ? 1 : 0;
  return S_OK;
}
