#pragma once
// The host's dynamic cast by class name: `object` itself when it is a kind of the class
// (VOQBaseUnknown::IsAKindOf: its class or one of its bases bears the name), else null.
// The class is named by `className`, or, when that is null, by its meta class. Null for a
// null object, when neither names a class, or when the fault point "VOQSysDynamicCast" is
// armed. No reference is added. Callers turn the
// answer into the class with a static_cast (registered classes use single inheritance).
//
//     auto* callback = static_cast<VOQTrnWatershedFtrCallBack*>(VOQSysDynamicCast(
//         VOQTrnWatershedFtrCallBack::MetaObject(), object, "VOQTrnWatershedFtrCallBack"));
#include "VOQBaseUnknown.h"

VOQBaseUnknown* VOQSysDynamicCast(const VOQMetaClass* meta, VOQBaseUnknown* object, const char* className);
