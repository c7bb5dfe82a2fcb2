#pragma once
// The drafting's adapter for the implementations of VOQIDftGenParamAccess: it reads the
// values of one object in a drafting standard. A subclass gives the object's path
// (GetPathToObject); the adapter does the rest.
//
// - DefineAccess(standard): the standard read from now on (a reference is kept; null
//   forgets it). SetViewForGVSAccess(view): the standard of that view (none for a null view
//   or a view without standard). S_OK.
// - GetAttribute(key, ...): the value of "<path>.<key>" (the key alone for an empty path) in
//   the standard: S_OK with the value; E_FAIL, output untouched, without a standard, when
//   GetPathToObject fails, or when the standard holds no value of that type there
//   (VOQDftStandard's types: integers also answer booleans as 0 or 1, doubles also integers).
// - GetLineicGraphicProperties(key, ...): "<key>.Color", "<key>.Thickness" and
//   "<key>.Linetype" read as above, each written when found: S_OK when all three are, S_FALSE
//   when some, E_FAIL when none.
// - GetName: the name of the standard; E_FAIL (name untouched) without one.
// - GetStdManager: the standard, counted for the caller; E_FAIL (null) without one.
// - GetPathToObject: the adapter knows no object: E_NOTIMPL, path untouched.
#include "VOQBaseUnknown.h"
#include "VOQDftStandard.h"
#include "VOQString.h"

class VOQDftGenContext;

class VOQDftGenGVSAccessAdpt : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQDftGenGVSAccessAdpt() = default;
  ~VOQDftGenGVSAccessAdpt() override;

  virtual HRESULT DefineAccess(VOQDftStandard* standard);
  virtual HRESULT GetAttribute(const VOQString& key, int& red, int& green, int& blue);
  virtual HRESULT GetAttribute(const VOQString& key, int& value);
  virtual HRESULT GetAttribute(const VOQString& key, long& value);
  virtual HRESULT GetAttribute(const VOQString& key, VOQUnicodeString& value);
  virtual HRESULT GetAttribute(const VOQString& key, double& value);
  virtual HRESULT GetPathToObject(VOQUnicodeString* path);
  virtual HRESULT GetLineicGraphicProperties(const VOQString& key, int& red, int& green, int& blue, int& thickness,
                                             int& lineType);
  virtual HRESULT GetStdManager(VOQDftStandard*& standard);
  virtual HRESULT GetName(VOQString& name);
  virtual HRESULT SetViewForGVSAccess(const VOQDftGenContext* view);

 protected:
  // Whether the access may keep the values it read between calls: the adapter reads the
  // standard at every call, so no.
  virtual int AllowBuffer() { return 0; }

 private:
  // The full key of `key` in the standard; false (no standard, no path) when it has none.
  bool FullKey(const VOQString& key, VOQString& full);
  VOQDftStandard_var standard_;
};
