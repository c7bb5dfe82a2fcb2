#pragma once
// An attribute node of an XML document (VOQIDOMDocument::CreateAttribute): a name and a text
// value, on at most one element (VOQIDOMElement::SetAttributeNode). Texts are UTF-8.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIDOMAttr : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDOMAttr)
 public:
  virtual HRESULT GetName(VOQUnicodeString& name) = 0;
  virtual HRESULT GetValue(VOQUnicodeString& value) = 0;
  // Sets the value, on its element too when it is on one. E_INVALIDARG (value unchanged) for
  // a text that XML cannot hold: bytes that are not UTF-8, or a character XML 1.0 excludes
  // (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF).
  virtual HRESULT SetValue(const VOQUnicodeString& value) = 0;
};
VOQDeclareHandle(VOQIDOMAttr);
