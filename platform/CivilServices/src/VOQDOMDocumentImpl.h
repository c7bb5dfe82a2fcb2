#pragma once
// The stand-in's XML document on pugixml. Every element of the document is a node of one
// pugi::xml_document: the elements in the tree under the document node, the ones made and not
// yet placed under a hidden nursery node, so that placing an element is pugixml's move of a
// node within its document. The attribute nodes that are on an element are listed (not
// counted) so that one replaced by a node of the same name can leave its element.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "VOQIDOMDocument.h"

class VOQDOMAttrImpl;

class VOQDOMDocumentImpl : public VOQIDOMDocument {
  VOQDeclareClass
 public:
  VOQDOMDocumentImpl();
  ~VOQDOMDocumentImpl() override;

  HRESULT CreateElement(const VOQUnicodeString& name, VOQIDOMElement_var& element) override;
  HRESULT CreateAttribute(const VOQUnicodeString& name, VOQIDOMAttr_var& attribute) override;
  HRESULT AppendChild(const VOQIDOMElement_var& element) override;
  HRESULT GetDocumentElement(VOQIDOMElement_var& element) override;

  // The document as text: the declaration, then the document element and what it holds.
  // False without document element.
  bool Serialize(std::string& text) const;

  // True for an XML name (see VOQIDOMDocument::CreateElement).
  static bool IsName(const std::string& name);

  // The attribute nodes placed on elements (registration by VOQDOMAttrImpl).
  void Placed(VOQDOMAttrImpl* attribute);
  void Unplaced(VOQDOMAttrImpl* attribute);
  // The node of name `name` on `element`, or null.
  VOQDOMAttrImpl* PlacedOn(const pugi::xml_node& element, const std::string& name) const;

 private:
  pugi::xml_document document_;
  pugi::xml_node nursery_;
  std::vector<VOQDOMAttrImpl*> placed_;
};
