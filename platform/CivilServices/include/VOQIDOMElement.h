#pragma once
// An element of an XML document (VOQIDOMDocument::CreateElement): a tag name, attributes in
// the order they were added, and child elements in order. An element is in one place at a
// time: made outside the tree, then a child of the document or of one element.
#include "VOQBaseUnknown.h"
#include "VOQIDOMAttr.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIDOMElement;
VOQDeclareHandle(VOQIDOMElement);

class VOQIDOMElement : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDOMElement)
 public:
  virtual HRESULT GetTagName(VOQUnicodeString& name) = 0;
  // Puts the attribute node on this element, after those it has. An attribute of the same
  // name that the element has already takes the node's value in its place, and the node it
  // was leaves the element. S_OK; S_FALSE when the node is on this element already;
  // E_INVALIDARG for a null node, a node of another document or one on another element.
  virtual HRESULT SetAttributeNode(const VOQIDOMAttr_var& attribute) = 0;
  // The value of the attribute `name`: S_OK; S_FALSE with an empty value when there is none.
  virtual HRESULT GetAttribute(const VOQUnicodeString& name, VOQUnicodeString& value) = 0;
  // Makes `child` the last child of this element, taking it from wherever it was: a child of
  // this element already moves to the end (as the DOM's appendChild). E_INVALIDARG for a null
  // element or one of another document; E_FAIL for this element or one of its ancestors.
  virtual HRESULT AppendChild(const VOQIDOMElement_var& child) = 0;
  virtual HRESULT GetNbChildren(int& count) = 0;
  // Child i, 1 to GetNbChildren(); E_INVALIDARG (child untouched) outside.
  virtual HRESULT GetChild(int i, VOQIDOMElement_var& child) = 0;
};
