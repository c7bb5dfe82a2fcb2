#pragma once
// The extension dictionary: (late type, interface) -> creation function.
#include <vector>

#include "VOQBaseUnknown.h"

using VOQCreationFunction = VOQBaseUnknown* (*)(VOQBaseUnknown* object, void* context);
using VOQClassCreator = VOQBaseUnknown* (*)();

// One registration; constructing it enters it into the dictionary, destroying it removes it,
// so a module's entries disappear when the module is unloaded.
class VOQFillDictionary {
 public:
  VOQFillDictionary(const VOQMetaClass* classMeta, const VOQMetaClass* interfaceMeta,
                    VOQCreationFunction create, void* reserved, int mode);
  ~VOQFillDictionary();
  VOQFillDictionary(const VOQFillDictionary&) = delete;
  VOQFillDictionary& operator=(const VOQFillDictionary&) = delete;
};

struct VOQDictionaryEntry {
  const VOQMetaClass* classMeta;
  const VOQMetaClass* interfaceMeta;
  VOQCreationFunction create;
  const VOQFillDictionary* owner;
};

class VOQDictionary {
 public:
  // Entries of interface `iid` whose class extends late type `lateType`, in registration order.
  static std::vector<VOQDictionaryEntry> Find(const char* lateType, const IID& iid);
  // Entries of interface `iid` registered for class `classMeta` itself.
  static std::vector<VOQDictionaryEntry> FindForClass(const VOQMetaClass* classMeta, const IID& iid);
  static std::vector<VOQDictionaryEntry> All();
};

// BOA creation: answers a counted pointer to interface `iid` of the implementation object of
// class `cls` that extends `object`, made with `creator` on first request (the object is bound
// before the constructor runs) and kept by the object. Null when the class cannot be made.
VOQBaseUnknown* ToCreateBOA(VOQBaseUnknown* object, void* context, const VOQMetaClass* cls,
                            const IID& iid, VOQClassCreator creator);

// The implementation object of class `cls` for `object`, made on first request (no
// reference is added). Kind-1 classes are never made: only an object of that class itself
// answers. Null when none can be had.
VOQBaseUnknown* VOQAcquireImplementation(VOQBaseUnknown* object, const VOQMetaClass* cls,
                                         VOQClassCreator creator);

// Registers the platform's BOA class `Class` (one made per extended object, on first
// request) as the implementation of `Interface` for the late type its meta class names.
#define VOQImplementPlatformBOA(Class, Interface)                                               \
  namespace {                                                                                  \
  VOQBaseUnknown* New##Class() { return new Class; }                                           \
  VOQBaseUnknown* Create##Class(VOQBaseUnknown* object, void* context) {                       \
    return ToCreateBOA(object, context, Class::MetaObject(), Interface::ClassId(), &New##Class); \
  }                                                                                            \
  VOQFillDictionary entry##Class{Class::MetaObject(), Interface::MetaObject(), &Create##Class, nullptr, 1}; \
  }
