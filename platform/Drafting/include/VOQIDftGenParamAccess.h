#pragma once
// The access of a generation to the drafting standard's style values of one object: the
// object tells under which path of the standard its values live (GetPathToObject), and
// every GetAttribute reads "<path>.<key>" (the key alone for an empty path) in the standard
// of the access (DefineAccess, or the standard of the view given to SetViewForGVSAccess).
//
// Objects answer it through a kept tie (kind 7) over an implementation derived from the
// adapter VOQDftGenGVSAccessAdpt, whose operations of the same names carry the contracts.
// The operations, in the order of the interface: GetName, DefineAccess, GetAttribute (red,
// green, blue), GetAttribute (integer), GetAttribute (long integer), GetAttribute (string),
// GetAttribute (double), GetPathToObject, GetLineicGraphicProperties, GetStdManager,
// SetViewForGVSAccess.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQDftGenContext;
class VOQDftStandard;

class VOQIDftGenParamAccess : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenParamAccess)
 public:
  virtual HRESULT GetName(VOQString& name) = 0;
  virtual HRESULT DefineAccess(VOQDftStandard* standard) = 0;
  virtual HRESULT GetAttribute(const VOQString& key, int& red, int& green, int& blue) = 0;
  virtual HRESULT GetAttribute(const VOQString& key, int& value) = 0;
  virtual HRESULT GetAttribute(const VOQString& key, long& value) = 0;
  virtual HRESULT GetAttribute(const VOQString& key, VOQUnicodeString& value) = 0;
  virtual HRESULT GetAttribute(const VOQString& key, double& value) = 0;
  virtual HRESULT GetPathToObject(VOQUnicodeString* path) = 0;
  virtual HRESULT GetLineicGraphicProperties(const VOQString& key, int& red, int& green, int& blue, int& thickness,
                                             int& lineType) = 0;
  virtual HRESULT GetStdManager(VOQDftStandard*& standard) = 0;
  virtual HRESULT SetViewForGVSAccess(const VOQDftGenContext* view) = 0;
};
VOQDeclareHandle(VOQIDftGenParamAccess);
inline constexpr IID IID_VOQIDftGenParamAccess = VOQIDftGenParamAccess::ClassId();

// Forwarder of ties implementing VOQIDftGenParamAccess for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIDftGenParamAccess : public VOQTieData<VOQIDftGenParamAccess> {
  Impl* I() const { return static_cast<Impl*>(this->tieImpl_); }

 public:
  HRESULT GetName(VOQString& name) override { return I()->GetName(name); }
  HRESULT DefineAccess(VOQDftStandard* standard) override { return I()->DefineAccess(standard); }
  HRESULT GetAttribute(const VOQString& key, int& red, int& green, int& blue) override {
    return I()->GetAttribute(key, red, green, blue);
  }
  HRESULT GetAttribute(const VOQString& key, int& value) override { return I()->GetAttribute(key, value); }
  HRESULT GetAttribute(const VOQString& key, long& value) override { return I()->GetAttribute(key, value); }
  HRESULT GetAttribute(const VOQString& key, VOQUnicodeString& value) override { return I()->GetAttribute(key, value); }
  HRESULT GetAttribute(const VOQString& key, double& value) override { return I()->GetAttribute(key, value); }
  HRESULT GetPathToObject(VOQUnicodeString* path) override { return I()->GetPathToObject(path); }
  HRESULT GetLineicGraphicProperties(const VOQString& key, int& red, int& green, int& blue, int& thickness,
                                     int& lineType) override {
    return I()->GetLineicGraphicProperties(key, red, green, blue, thickness, lineType);
  }
  HRESULT GetStdManager(VOQDftStandard*& standard) override { return I()->GetStdManager(standard); }
  HRESULT SetViewForGVSAccess(const VOQDftGenContext* view) override { return I()->SetViewForGVSAccess(view); }
};
