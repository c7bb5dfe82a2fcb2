#pragma once
// The knowledge instance of a feature: its name, type and attribute values as the knowledge
// layer sees them, and the advices by which it learns that the feature changed. The
// platform's behaviour is VOQZvrInstanceAdapter's; modules register ties of this interface
// over subclasses of it. A feature without one hears no advice.
//
// The knowledge layer advises the instance of each value it writes: a parameter of an
// attribute that is valuated (VOQZvrAttributeParm) and SetValue call AdviseAttributeChanged
// on the feature's VOQIInstance after the write.
#include "VOQBaseUnknown.h"
#include "VOQIValue.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQTie.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQIInstance : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIInstance)
 public:
  virtual HRESULT GetLogicalName(VOQUnicodeString& name) = 0;
  virtual HRESULT SetLogicalName(const VOQUnicodeString& name) = 0;
  virtual bool IsPublic() = 0;
  // The feature's late type.
  virtual VOQUnicodeString Type() = 0;
  // Whether the feature is of late type `type` or of one derived from it.
  virtual bool IsSupporting(const VOQUnicodeString& type) = 0;
  // Appends the feature's late type and those it derives from, most derived first.
  virtual HRESULT ListSupportedTypes(VOQListValVOQUnicodeString& types) = 0;
  virtual HRESULT AddInstanceListener(VOQBaseUnknown* listener) = 0;
  virtual HRESULT RemoveInstanceListener(VOQBaseUnknown* listener) = 0;
  // Advices: the attribute `name` now holds `value`; a dynamic attribute came, went or was
  // renamed; the feature was removed, modified, changed type; an event of the feature's own.
  virtual HRESULT AdviseAttributeChanged(const VOQUnicodeString& name, const VOQIValue_var& value) = 0;
  virtual HRESULT AdviseDynamicAttributeAdded(const VOQUnicodeString& name) = 0;
  virtual HRESULT AdviseDynamicAttributeRemoved(const VOQUnicodeString& name) = 0;
  virtual HRESULT AdviseDynamicAttributeRenamed(const VOQUnicodeString& from, const VOQUnicodeString& to) = 0;
  virtual HRESULT AdviseRemoved() = 0;
  virtual HRESULT AdviseModification() = 0;
  virtual HRESULT AdviseTypeChanged() = 0;
  // Writes or reads the attribute `name` as a knowledge value.
  virtual HRESULT SetValue(const VOQUnicodeString& name, const VOQIValue_var& value) = 0;
  virtual HRESULT GetValue(const VOQUnicodeString& name, VOQIValue_var& value) = 0;
  // The feature that holds this one in one of its lists of features, or null.
  virtual VOQBaseUnknown_var GetOwner() = 0;
  virtual HRESULT AdviseSpecificEvent(const VOQUnicodeString& event) = 0;
};
VOQDeclareHandle(VOQIInstance);

// Forwarder of ties implementing VOQIInstance for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIInstance : public VOQTieData<VOQIInstance> {
 public:
  HRESULT GetLogicalName(VOQUnicodeString& name) override { return impl()->GetLogicalName(name); }
  HRESULT SetLogicalName(const VOQUnicodeString& name) override { return impl()->SetLogicalName(name); }
  bool IsPublic() override { return impl()->IsPublic(); }
  VOQUnicodeString Type() override { return impl()->Type(); }
  bool IsSupporting(const VOQUnicodeString& type) override { return impl()->IsSupporting(type); }
  HRESULT ListSupportedTypes(VOQListValVOQUnicodeString& types) override { return impl()->ListSupportedTypes(types); }
  HRESULT AddInstanceListener(VOQBaseUnknown* listener) override { return impl()->AddInstanceListener(listener); }
  HRESULT RemoveInstanceListener(VOQBaseUnknown* listener) override { return impl()->RemoveInstanceListener(listener); }
  HRESULT AdviseAttributeChanged(const VOQUnicodeString& name, const VOQIValue_var& value) override {
    return impl()->AdviseAttributeChanged(name, value);
  }
  HRESULT AdviseDynamicAttributeAdded(const VOQUnicodeString& name) override {
    return impl()->AdviseDynamicAttributeAdded(name);
  }
  HRESULT AdviseDynamicAttributeRemoved(const VOQUnicodeString& name) override {
    return impl()->AdviseDynamicAttributeRemoved(name);
  }
  HRESULT AdviseDynamicAttributeRenamed(const VOQUnicodeString& from, const VOQUnicodeString& to) override {
    return impl()->AdviseDynamicAttributeRenamed(from, to);
  }
  HRESULT AdviseRemoved() override { return impl()->AdviseRemoved(); }
  HRESULT AdviseModification() override { return impl()->AdviseModification(); }
  HRESULT AdviseTypeChanged() override { return impl()->AdviseTypeChanged(); }
  HRESULT SetValue(const VOQUnicodeString& name, const VOQIValue_var& value) override {
    return impl()->SetValue(name, value);
  }
  HRESULT GetValue(const VOQUnicodeString& name, VOQIValue_var& value) override { return impl()->GetValue(name, value); }
  VOQBaseUnknown_var GetOwner() override { return impl()->GetOwner(); }
  HRESULT AdviseSpecificEvent(const VOQUnicodeString& event) override { return impl()->AdviseSpecificEvent(event); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
