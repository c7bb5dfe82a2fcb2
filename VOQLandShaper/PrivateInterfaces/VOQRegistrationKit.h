#pragma once
// How a class of the module makes itself known to the host's object model.
//
// In the class declaration:
//     class VOQTrnFooFtrImpl : public VOQITrnFoo {
//       VOQDeclareModuleClass(VOQTrnFooFtrImpl)
//      public: ...
//     };
// In the class's own source file:
//     VOQModuleClass(VOQTrnFooFtrImpl, VOQITrnFoo, "TrnFoo", TypeOfClass_DataExtension)
//     VOQRegisterBOA(VOQITrnFoo, VOQTrnFooFtrImpl)
//     VOQRegisterTIE(VOQICldAppContext, VOQTrnFooFtrImpl)          // kind-6 tie
// A class that extends a second late type names it in VOQModuleClassExtending.
//
// The class meta-class static is a constant-initialised pointer filled on first use by
// fct_RetrieveMetaObject; every use (registration, creation, GetMetaObject, IsA, IsAKindOf)
// goes through MetaObject(), so a class with a BOA and a TIE row shares one meta class and a
// second late type is declared before anything else uses the class.
#include <cstddef>
#include <new>
#include <type_traits>

#include "VOQBaseUnknown.h"
#include "VOQDictionary.h"
#include "VOQTie.h"

#define VOQ_MODULE_NAME "VOQLandShaper"

#define VOQDeclareModuleClass(Class)                                  \
 public:                                                              \
  static VOQMetaClass* MetaObject();                                  \
  VOQMetaClass* GetMetaObject() const override;                       \
  const char* IsA() const override;                                   \
  int IsAKindOf(const char* name) const override;                     \
  /* The class creator: null when memory is exhausted. */             \
  static VOQBaseUnknown* VOQCreateInstance();                         \
                                                                      \
 private:                                                             \
  static VOQMetaClass* voqMeta_;

namespace VOQRegistrationKit {

// Allocates the object size with the object model's allocator and constructs the object;
// when the constructor throws, the memory is given back and the exception goes on.
template <class Class>
VOQBaseUnknown* Create() {
  // The object model's allocator gives malloc's alignment.
  static_assert(alignof(Class) <= alignof(std::max_align_t), "over-aligned classes are not supported");
  void* memory = VOQBaseUnknown::operator new(sizeof(Class));
  if (!memory) return nullptr;
  try {
    return ::new (memory) Class();
  } catch (...) {
    VOQBaseUnknown::operator delete(memory);
    throw;
  }
}

template <class Class, int Kind>
VOQBaseUnknown* CreateOfKind() {
  // Kind 1: only the module's own code makes objects of the class.
  if constexpr (Kind == TypeOfClass_Implementation) return nullptr;
  else return Create<Class>();
}

// Fills a class meta-class static; `secondLateType` (may be null) is declared with
// SetExtensionOf only by the call that made the meta class.
inline VOQMetaClass* Fill(VOQMetaClass*& slot, const char* name, int kind, const VOQMetaClass* base,
                          const char* lateType, std::size_t size, const char* secondLateType) {
  if (!slot) {
    slot = fct_RetrieveMetaObject(name, kind, base, lateType, VOQ_MODULE_NAME, size);
    if (secondLateType && slot) {
      // The host declares its late types before modules load; the name alone serves as well.
      if (const VOQMetaClass* type = fct_FindMetaObject(secondLateType)) slot->SetExtensionOf(type);
      else slot->SetExtensionOf(secondLateType);
    }
  }
  return slot;
}

}  // namespace VOQRegistrationKit

#define VOQModuleClassFull(Class, Base, LateType, Kind, SecondLateType)                        \
  static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from its base " #Base);  \
  VOQMetaClass* Class::voqMeta_ = nullptr;                                                     \
  VOQMetaClass* Class::MetaObject() {                                                          \
    return VOQRegistrationKit::Fill(voqMeta_, #Class, Kind, Base::MetaObject(), LateType,      \
                                    sizeof(Class), SecondLateType);                            \
  }                                                                                            \
  VOQMetaClass* Class::GetMetaObject() const { return MetaObject(); }                          \
  const char* Class::IsA() const { return MetaObject()->GetName(); }                           \
  int Class::IsAKindOf(const char* name) const { return MetaObject()->IsAKindOf(name); }       \
  VOQBaseUnknown* Class::VOQCreateInstance() { return VOQRegistrationKit::CreateOfKind<Class, Kind>(); }

#define VOQModuleClass(Class, Base, LateType, Kind) VOQModuleClassFull(Class, Base, LateType, Kind, nullptr)
#define VOQModuleClassExtending(Class, Base, LateType, Kind, SecondLateType) \
  VOQModuleClassFull(Class, Base, LateType, Kind, SecondLateType)

// The dictionary entry is a static of the module, so it goes when the module is unloaded.
// Braced initialisation runs left to right: the interface's meta object first, then the
// class meta class.
#define VOQRegisterEntry(Interface, Class, Function)                                            \
  namespace {                                                                                   \
  VOQFillDictionary voqEntry##Interface##Class{(Interface::MetaObject(), Class::MetaObject()),  \
                                               Interface::MetaObject(), &Function, nullptr, 1}; \
  }

#define VOQRegisterBOA(Interface, Class)                                                        \
  static_assert(std::is_base_of_v<Interface, Class>, #Class " must implement " #Interface);     \
  extern "C" VOQ_EXPORT VOQBaseUnknown* CreateBOA##Interface##Class(VOQBaseUnknown* object,     \
                                                                    void* context) {            \
    return ToCreateBOA(object, context, Class::MetaObject(), Interface::ClassId(),              \
                       &Class::VOQCreateInstance);                                              \
  }                                                                                             \
  VOQRegisterEntry(Interface, Class, CreateBOA##Interface##Class)

// A tie class TIE<Interface><Class> forwarding through VOQTie<Interface><Impl>, the
// interface's forwarder (declared with the interface). Kind 6: a new tie per request;
// kind 7: one tie kept per object.
#define VOQRegisterTIEKind(Interface, Class, TieKind)                                           \
  class VOQ_HIDDEN TIE##Interface##Class final : public VOQTie##Interface<Class> {                         \
   public:                                                                                      \
    VOQ_EXPORT static VOQMetaClass* MetaObject();                                               \
    static void* kept_;                                                                         \
    HRESULT QueryInterface(const IID& iid, void** out) override {                               \
      return Tie_Query(this, this->tieImpl_, this->tieOwner_, MetaObject(), 1, iid, out);       \
    }                                                                                           \
    ULONG AddRef() override { return Tie_AddRef(this->tieImpl_, TieKind, &this->tieCount_); }  \
    ULONG Release() override {                                                                  \
      int remove = 0;                                                                           \
      ULONG n = Tie_Release(&remove, &this->tieImpl_, this->tieOwner_, TieKind,                 \
                            &this->tieCount_);                                                  \
      if (remove) delete this;                                                                  \
      return n;                                                                                 \
    }                                                                                           \
    ~TIE##Interface##Class() override {                                                         \
      Tie_Destruct(this, &this->tieImpl_, TieKind, this->tieCount_);                            \
    }                                                                                           \
    VOQMetaClass* GetMetaObject() const override { return MetaObject(); }                      \
    /* The object the tie was made for, as for any extension. */                                \
    VOQBaseUnknown* GetImpl(int = 0) const override { return this->tieOwner_; }                 \
  };                                                                                            \
  namespace {                                                                                   \
  VOQMetaClass* voqTieMeta##Interface##Class = nullptr;                                         \
  }                                                                                             \
  void* TIE##Interface##Class::kept_ = nullptr;                                                 \
  VOQMetaClass* TIE##Interface##Class::MetaObject() {                                           \
    if (!voqTieMeta##Interface##Class)                                                          \
      voqTieMeta##Interface##Class = new VOQMetaClass(Interface::ClassId(), #Interface,         \
                                                      Interface::MetaObject(),                 \
                                                      Class::MetaObject(), TieKind);            \
    return voqTieMeta##Interface##Class;                                                        \
  }                                                                                             \
  extern "C" VOQ_EXPORT VOQBaseUnknown* CreateTIE##Interface##Class(VOQBaseUnknown* object,     \
                                                                    void* context) {            \
    if constexpr ((TieKind) == TypeOfClass_TIEchain)                                           \
      if (VOQBaseUnknown* found = Tie_Link(object, context, Interface::ClassId())) return found;\
    void* memory = VOQBaseUnknown::operator new(sizeof(TIE##Interface##Class));                 \
    if (!memory) return nullptr;                                                                \
    auto* tie = ::new (memory) TIE##Interface##Class();                                         \
    try {                                                                                       \
      VOQMetaClass* implMeta = Class::MetaObject();                                             \
      TIE##Interface##Class::kept_ = Tie_Construct(                                             \
          tie, TIE##Interface##Class::MetaObject(), &tie->tieImplWord(), 1, object,             \
          implMeta->GetName(), implMeta->GetKind(), TIE##Interface##Class::kept_,               \
          &Class::VOQCreateInstance, context, &tie->tieOwnerWord());                            \
    } catch (...) {                                                                             \
      tie->~TIE##Interface##Class();                                                            \
      VOQBaseUnknown::operator delete(memory);                                                  \
      throw;                                                                                    \
    }                                                                                           \
    if (!tie->tieImplWord()) { /* no implementation object could be had */                      \
      tie->~TIE##Interface##Class();                                                            \
      VOQBaseUnknown::operator delete(memory);                                                  \
      return nullptr;                                                                           \
    }                                                                                           \
    return tie;                                                                                 \
  }                                                                                             \
  VOQRegisterEntry(Interface, Class, CreateTIE##Interface##Class)

#define VOQRegisterTIE(Interface, Class) VOQRegisterTIEKind(Interface, Class, TypeOfClass_TIE)
#define VOQRegisterTIEchain(Interface, Class) VOQRegisterTIEKind(Interface, Class, TypeOfClass_TIEchain)
