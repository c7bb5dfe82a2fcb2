#pragma once
// An attribute node of a VOQDOMDocumentImpl. Off any element it keeps its name and value
// itself; once placed it writes its value through to the pugixml attribute of its element.
// The node keeps its document alive.
#include <string>

#include <pugixml.hpp>

#include "VOQDOMDocumentImpl.h"
#include "VOQIDOMAttr.h"

class VOQDOMAttrImpl : public VOQIDOMAttr {
  VOQDeclareClass
 public:
  VOQDOMAttrImpl(VOQDOMDocumentImpl* document, std::string name);
  ~VOQDOMAttrImpl() override;

  HRESULT GetName(VOQUnicodeString& name) override;
  HRESULT GetValue(VOQUnicodeString& value) override;
  HRESULT SetValue(const VOQUnicodeString& value) override;

  // True for UTF-8 text made only of characters that XML 1.0 allows.
  static bool IsXmlText(const std::string& text);

  VOQDOMDocumentImpl* GetDocument() const { return document_.get(); }
  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  const pugi::xml_node& GetElement() const { return element_; }
  // Placed on `element` (its pugixml attribute already holds the value), or taken off it
  // (an empty node).
  void PlaceOn(const pugi::xml_node& element) { element_ = element; }

 private:
  VOQVar<VOQDOMDocumentImpl> document_;
  std::string name_;
  std::string value_;
  pugi::xml_node element_;
};
