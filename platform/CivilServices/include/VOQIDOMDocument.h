#pragma once
// An XML document under construction (VOQCivilXMLServices::CreateDOMDocument): it makes its
// elements and attribute nodes and holds at most one document element, the root. Elements and
// attribute nodes keep their document alive.
#include "VOQBaseUnknown.h"
#include "VOQIDOMAttr.h"
#include "VOQIDOMElement.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIDOMDocument : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDOMDocument)
 public:
  // A new element outside the tree, or a new attribute node on no element. E_INVALIDARG
  // (output untouched) for a name that is no XML name (a letter, "_" or ":" then letters,
  // digits, ".", "-", "_", ":"; characters beyond ASCII count as letters).
  virtual HRESULT CreateElement(const VOQUnicodeString& name, VOQIDOMElement_var& element) = 0;
  virtual HRESULT CreateAttribute(const VOQUnicodeString& name, VOQIDOMAttr_var& attribute) = 0;
  // Makes `element` the document element. S_FALSE when it is already; E_FAIL when the
  // document has another one; E_INVALIDARG for a null element or one of another document.
  virtual HRESULT AppendChild(const VOQIDOMElement_var& element) = 0;
  // The document element: S_OK with it; S_FALSE with a null handle when there is none.
  virtual HRESULT GetDocumentElement(VOQIDOMElement_var& element) = 0;
};
VOQDeclareHandle(VOQIDOMDocument);
