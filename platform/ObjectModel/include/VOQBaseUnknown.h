#pragma once
// The base of every object of the host's object model: reference counting, interface
// queries by identifier, meta-class queries, and the link from an extension to the object
// it extends.
#include <atomic>
#include <cstddef>

#include "VOQMetaClass.h"
#include "VOQTypes.h"

class VOQBaseUnknown {
 public:
  VOQBaseUnknown();
  VOQBaseUnknown(const VOQBaseUnknown&) = delete;
  VOQBaseUnknown& operator=(const VOQBaseUnknown&) = delete;
  virtual ~VOQBaseUnknown();

  // Answers in *out a counted pointer to the interface `iid`: this object when its class
  // implements it; for an extension, whatever the extended object answers.
  virtual HRESULT QueryInterface(const IID& iid, void** out);
  // An extension shares the reference count of the object it extends.
  virtual ULONG AddRef();
  virtual ULONG Release();

  virtual VOQMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* name) const;
  // The object this extension extends; the object itself when it is no extension.
  virtual VOQBaseUnknown* GetImpl(int = 0) const;

  static VOQMetaClass* MetaObject();
  static constexpr IID ClassId() { return VOQMakeIID("VOQBaseUnknown"); }

  // Allocation of every object of the object model. Answers null when memory is exhausted
  // or when the fault point "VOQBaseUnknown::operator new" is armed.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p) noexcept;
  static void* operator new(std::size_t, void* where) noexcept { return where; }

  // Number of live objects (tests check that loading creates none).
  static long LiveCount();

 protected:
  // Answers the interface when this object's own class (its meta-class chain) implements it.
  HRESULT QueryOwnInterface(const IID& iid, void** out);
  // Looks the dictionary up for the class of this object (ties of an implementation class).
  HRESULT QueryClassDictionary(const IID& iid, void** out);

 private:
  friend class VOQExtensibleObject;
  friend class VOQExtensionBinding;
  std::atomic<ULONG> refCount_{1};
  VOQBaseUnknown* extended_ = nullptr;  // plain back-pointer; the extended object owns us
};

// Declares the static meta-object queries of an interface `I`. The interface's meta class
// and identifier are defined once by VOQImplementInterface(I, Base) in a source file.
#define VOQDeclareInterface(I)                                   \
 public:                                                         \
  static VOQMetaClass* MetaObject();                             \
  static constexpr IID ClassId() { return VOQMakeIID(#I); }      \
                                                                 \
 private:

#define VOQImplementInterface(I, Base)                                           \
  VOQMetaClass* I::MetaObject() {                                                \
    static VOQMetaClass* meta = VOQInterfaceMetaObject(#I, I::ClassId(),          \
                                                       Base::MetaObject());      \
    return meta;                                                                 \
  }

// Declares the meta-object operations of a class of the host stand-in; defined by
// VOQImplementClass(Class, kind, Base, lateType).
#define VOQDeclareClass                                            \
 public:                                                           \
  static VOQMetaClass* MetaObject();                               \
  VOQMetaClass* GetMetaObject() const override;                    \
                                                                   \
 private:

#define VOQImplementClass(Class, Kind, Base, LateType)                                     \
  VOQMetaClass* Class::MetaObject() {                                                      \
    static VOQMetaClass* meta = fct_RetrieveMetaObject(#Class, Kind, Base::MetaObject(),    \
                                                       LateType, "VOQPlatform",            \
                                                       sizeof(Class));                     \
    return meta;                                                                           \
  }                                                                                        \
  VOQMetaClass* Class::GetMetaObject() const { return MetaObject(); }
