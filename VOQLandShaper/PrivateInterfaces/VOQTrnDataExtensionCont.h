#pragma once
// The data-extension container of a part's representation: the applicative container
// "TrnDataExtensionCont" of late type "VOQTrnDataExtensionCont" (a kind of "VOQFeatCont")
// that stores the image mappings (feature extensions of the terrains) and their images.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQIContainer.h"
#include "VOQVar.h"

namespace VOQTrnDataExtensionCont {

inline constexpr const char* kName = "TrnDataExtensionCont";
inline constexpr const char* kLateType = "VOQTrnDataExtensionCont";

// The container of the representation that holds `object` (a feature, a container): its
// linkable object, the PLM component of it ("VOQPLMLinkable"), that component's
// representation reference, then its applicative container kName. The first failing step's
// result code (E_FAIL when an object does not answer); S_OK with `container` set otherwise.
HRESULT Find(VOQBaseUnknown* object, VOQIContainer_var& container);

// The container's feature extensions (its members that answer VOQIOsmExtension), as the
// features themselves, in member order.
std::vector<VOQBaseUnknown_var> ListExtensions(const VOQIContainer_var& container);

}  // namespace VOQTrnDataExtensionCont
