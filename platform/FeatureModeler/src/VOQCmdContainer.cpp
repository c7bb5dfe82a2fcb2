/*
 * Keeps command names in the order they were added, each once: a repeated name answers S_FALSE and
 * an empty one is refused.
 */
#include "VOQCmdContainer.h"

#include <algorithm>

VOQImplementClass(VOQCmdContainer, TypeOfClass_Implementation, VOQBaseUnknown, "VOQCmdContainer")

HRESULT VOQCmdContainer::AddStarter(const VOQString& command) {
  if (command.GetLengthInChar() == 0) return E_INVALIDARG;
  if (std::find(starters_.begin(), starters_.end(), command) != starters_.end()) return S_FALSE;
  starters_.push_back(command);
  return S_OK;
}

VOQString VOQCmdContainer::GetStarter(int i) const {
  // Positions count from 1; outside 1 to GetNbStarters() the answer is an empty string.
  if (i < 1 || i > GetNbStarters()) return VOQString();
  return starters_[static_cast<std::size_t>(i - 1)];
}
