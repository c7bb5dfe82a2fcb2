#pragma once
// Tie objects: an object of a tie class implements an interface by forwarding each call to
// an implementation object that does not derive from the interface.
#include <cstdint>

#include "VOQBaseUnknown.h"
#include "VOQDictionary.h"

// Kind 7 only: the tie kept for (object, iid), counted, or null.
VOQBaseUnknown* Tie_Link(VOQBaseUnknown* object, void* context, const IID& iid);

// Binds a new tie to its implementation: finds or makes the implementation object of class
// `implClassName` for `object` (with `creator`), stores it in *implWord and the object in
// *ownerWord. A kind-6 tie holds a reference on its object; a kind-7 tie is kept by the
// object. Answers the new value of the tie class's kept pointer. When no implementation can
// be had, *implWord stays null: the caller destroys the tie and answers none.
void* Tie_Construct(VOQBaseUnknown* tie, const VOQMetaClass* tieMeta, VOQBaseUnknown** implWord,
                    int mode, VOQBaseUnknown* object, const char* implClassName, int implKind,
                    void* kept, VOQClassCreator creator, void* context, VOQBaseUnknown** ownerWord);
HRESULT Tie_Query(VOQBaseUnknown* tie, VOQBaseUnknown* impl, VOQBaseUnknown* owner,
                  const VOQMetaClass* tieMeta, int mode, const IID& iid, void** out);
ULONG Tie_AddRef(VOQBaseUnknown* impl, int tieKind, std::uint32_t* count);
// Sets *deleteFlag when the tie must delete itself.
ULONG Tie_Release(int* deleteFlag, VOQBaseUnknown** implWord, VOQBaseUnknown* owner, int tieKind,
                  std::uint32_t* count);
void Tie_Destruct(VOQBaseUnknown* tie, VOQBaseUnknown** implWord, int tieKind, std::uint32_t count);

// The data of a tie object, in this order: the implementation object, the reference count,
// the object for which the tie was made. Per-interface forwarders derive from it.
template <class Interface>
class VOQTieData : public Interface {
 public:
  VOQBaseUnknown*& tieImplWord() { return tieImpl_; }
  VOQBaseUnknown*& tieOwnerWord() { return tieOwner_; }

 protected:
  VOQBaseUnknown* tieImpl_ = nullptr;
  std::uint32_t tieCount_ = 1;
  VOQBaseUnknown* tieOwner_ = nullptr;
};
