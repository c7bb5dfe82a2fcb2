#pragma once
// An element of a VOQDOMDocumentImpl: a handle on its pugixml node, which lives as long as the
// document; the handle keeps the document alive. Several handles may stand for one element.
#include <pugixml.hpp>

#include "VOQDOMDocumentImpl.h"
#include "VOQIDOMElement.h"

class VOQDOMElementImpl : public VOQIDOMElement {
  VOQDeclareClass
 public:
  VOQDOMElementImpl(VOQDOMDocumentImpl* document, pugi::xml_node node);

  HRESULT GetTagName(VOQUnicodeString& name) override;
  HRESULT SetAttributeNode(const VOQIDOMAttr_var& attribute) override;
  HRESULT GetAttribute(const VOQUnicodeString& name, VOQUnicodeString& value) override;
  HRESULT AppendChild(const VOQIDOMElement_var& child) override;
  HRESULT GetNbChildren(int& count) override;
  HRESULT GetChild(int i, VOQIDOMElement_var& child) override;

  VOQDOMDocumentImpl* GetDocument() const { return document_.get(); }
  const pugi::xml_node& GetNode() const { return node_; }

 private:
  VOQVar<VOQDOMDocumentImpl> document_;
  pugi::xml_node node_;
};
