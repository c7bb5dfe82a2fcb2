#pragma once
// The visualisation provider of the data-extension container (kind 1: only the container's
// initialisation makes it, VOQrnDataExtensionInit): the host shows the container's
// displayable feature extensions (the image mappings) with the representation.
#include "VOQI3DVisuProvider.h"
#include "VOQRegistrationKit.h"

class VOQTrnVisuProvForExtCont : public VOQI3DVisuProvider {
  VOQDeclareModuleClass(VOQTrnVisuProvForExtCont)
 public:
  // A new provider, counted (the caller releases it); null when memory is exhausted.
  static VOQTrnVisuProvForExtCont* Make();
  VOQTrnVisuProvForExtCont() = default;
  ~VOQTrnVisuProvForExtCont() override = default;

  // E_FAIL for a null object; the failing step's code when the container cannot be found.
  // When the container has feature extensions, `children` (made when null, even if none of
  // them is displayable) receives each one that answers VOQI3DGeoVisu, as VOQBaseUnknown
  // (counted, for the caller); the result is the last of those queries, or the look-up's
  // when none is displayable.
  HRESULT GetChildren(VOQBaseUnknown* object, VOQListPtrVOQBaseUnknown*& children) override;
};
