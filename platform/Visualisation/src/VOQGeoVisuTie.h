#pragma once
// The kept tie (kind 7) of VOQI3DGeoVisu over a platform visualisation class `Impl` (a
// VOQExtIVisu subclass registered for a late type of the stand-in): the same tie a module's
// registration kit makes for its own classes.
#include <new>

#include "VOQDictionary.h"
#include "VOQI3DGeoVisu.h"

template <class Impl>
class VOQGeoVisuTie final : public VOQTieVOQI3DGeoVisu<Impl> {
 public:
  static VOQMetaClass* MetaObject() {
    static VOQMetaClass* meta = new VOQMetaClass(VOQI3DGeoVisu::ClassId(), "VOQI3DGeoVisu",
                                                 VOQI3DGeoVisu::MetaObject(), Impl::MetaObject(),
                                                 TypeOfClass_TIEchain);
    return meta;
  }

  // The creation function of the dictionary entry: the object's kept tie, or a new one.
  static VOQBaseUnknown* Create(VOQBaseUnknown* object, void* context) {
    if (VOQBaseUnknown* found = Tie_Link(object, context, VOQI3DGeoVisu::ClassId())) return found;
    void* memory = VOQBaseUnknown::operator new(sizeof(VOQGeoVisuTie));
    if (!memory) return nullptr;
    auto* tie = ::new (memory) VOQGeoVisuTie();
    try {
      kept_ = Tie_Construct(tie, MetaObject(), &tie->tieImplWord(), 1, object, Impl::MetaObject()->GetName(),
                            Impl::MetaObject()->GetKind(), kept_, &NewImpl, context, &tie->tieOwnerWord());
    } catch (...) {
      tie->~VOQGeoVisuTie();
      VOQBaseUnknown::operator delete(memory);
      throw;
    }
    if (!tie->tieImplWord()) {
      tie->~VOQGeoVisuTie();
      VOQBaseUnknown::operator delete(memory);
      return nullptr;
    }
    return tie;
  }

  HRESULT QueryInterface(const IID& iid, void** out) override {
    return Tie_Query(this, this->tieImpl_, this->tieOwner_, MetaObject(), 1, iid, out);
  }
  ULONG AddRef() override { return Tie_AddRef(this->tieImpl_, TypeOfClass_TIEchain, &this->tieCount_); }
  ULONG Release() override {
    int remove = 0;
    const ULONG n = Tie_Release(&remove, &this->tieImpl_, this->tieOwner_, TypeOfClass_TIEchain, &this->tieCount_);
    if (remove) delete this;
    return n;
  }
  ~VOQGeoVisuTie() override { Tie_Destruct(this, &this->tieImpl_, TypeOfClass_TIEchain, this->tieCount_); }
  VOQMetaClass* GetMetaObject() const override { return MetaObject(); }
  VOQBaseUnknown* GetImpl(int = 0) const override { return this->tieOwner_; }

 private:
  static VOQBaseUnknown* NewImpl() { return new Impl(); }
  static inline void* kept_ = nullptr;
};
