#pragma once
// The knowledge layer's behaviour of a feature's instance and parameter publisher, base of
// the module's extensions that tie VOQIInstance or VOQIParmPublisher (the operations carry
// the interfaces' names). An extension of a feature: the feature is the object it extends
// (GetImpl()); an adapter that extends no feature answers E_FAIL, false, empty or null.
//
// Instance: the logical name is the feature's name; the feature is public; its types are its
// late type chain; values are its attributes, numbers through the knowledge parameter of the
// attribute (SI base units), texts as they are. The stand-in keeps no instance listeners
// (AddInstanceListener and RemoveInstanceListener answer E_NOTIMPL), so the advices have
// nobody to tell: each answers S_OK.
//
// Publisher: the feature publishes the parameters of its attributes only (VisitChildren:
// VOQZvr_VisitNewLitt of the feature, mode 1); user parameters cannot be added
// (AppendElement and RemoveElement E_NOTIMPL, AllowUserAppend false); the factory is the
// parameter factory (VOQIZvrParmFactory) of the feature's container.
#include "VOQBaseUnknown.h"
#include "VOQIInstance.h"
#include "VOQISpecObject.h"
#include "VOQIVisitor.h"

class VOQZvrInstanceAdapter : public VOQBaseUnknown {
 public:
  VOQZvrInstanceAdapter() = default;
  ~VOQZvrInstanceAdapter() override = default;

  // Instance.
  virtual HRESULT GetLogicalName(VOQUnicodeString& name);
  // E_FAIL for an empty name.
  virtual HRESULT SetLogicalName(const VOQUnicodeString& name);
  virtual bool IsPublic();
  virtual VOQUnicodeString Type();
  virtual bool IsSupporting(const VOQUnicodeString& type);
  virtual HRESULT ListSupportedTypes(VOQListValVOQUnicodeString& types);
  virtual HRESULT AddInstanceListener(VOQBaseUnknown* listener);
  virtual HRESULT RemoveInstanceListener(VOQBaseUnknown* listener);
  virtual HRESULT AdviseAttributeChanged(const VOQUnicodeString& name, const VOQIValue_var& value);
  virtual HRESULT AdviseDynamicAttributeAdded(const VOQUnicodeString& name);
  virtual HRESULT AdviseDynamicAttributeRemoved(const VOQUnicodeString& name);
  virtual HRESULT AdviseDynamicAttributeRenamed(const VOQUnicodeString& from, const VOQUnicodeString& to);
  virtual HRESULT AdviseRemoved();
  virtual HRESULT AdviseModification();
  virtual HRESULT AdviseTypeChanged();
  // Writes the attribute `name`: a number into a length, angle, real, integer or boolean
  // attribute through its parameter (which advises this instance), a text into a text
  // attribute (then AdviseAttributeChanged through the feature's VOQIInstance). E_FAIL for a
  // null value, an undeclared attribute or another value type.
  virtual HRESULT SetValue(const VOQUnicodeString& name, const VOQIValue_var& value);
  // Reads it likewise; E_FAIL for an undeclared attribute or another value type.
  virtual HRESULT GetValue(const VOQUnicodeString& name, VOQIValue_var& value);
  // VOQMmSpecRelations::GetAggregatingFeature of the feature.
  virtual VOQBaseUnknown_var GetOwner();
  virtual HRESULT AdviseSpecificEvent(const VOQUnicodeString& event);

  // Publisher.
  virtual HRESULT AppendElement(VOQBaseUnknown* element);
  virtual HRESULT RemoveElement(VOQBaseUnknown* element);
  virtual bool AllowUserAppend();
  virtual VOQBaseUnknown_var GetFactory();
  // Nothing for a null visitor.
  virtual void VisitChildren(VOQIVisitor* visitor, int flag);

 protected:
  // The feature this adapter extends, or null.
  VOQISpecObject_var Feature() const;
};
