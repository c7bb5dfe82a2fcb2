/*
 * Makes the elements and attributes of one document, keeps it to a single root and turns it into
 * text. A new element waits under the nursery until an AppendChild, here or on another element,
 * moves it, so every walk over the top level has to skip the nursery. An attribute enters the
 * pugixml tree only when VOQDOMElementImpl::SetAttributeNode places it and lists it through
 * Placed.
 */
#include "VOQDOMDocumentImpl.h"

#include <algorithm>
#include <sstream>

#include "VOQDOMAttrImpl.h"
#include "VOQDOMElementImpl.h"

VOQImplementClass(VOQDOMDocumentImpl, TypeOfClass_Implementation, VOQIDOMDocument, "")

VOQDOMDocumentImpl::VOQDOMDocumentImpl() { nursery_ = document_.append_child("voq-nursery"); }

VOQDOMDocumentImpl::~VOQDOMDocumentImpl() = default;

// "a1" passes and "1a" does not, as a digit, point or hyphen cannot come first. Bytes from 0x80 up
// pass as letters, which leaves malformed UTF-8 to the final check.
bool VOQDOMDocumentImpl::IsName(const std::string& name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    const bool more = (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!letter && (i == 0 || !more)) return false;
  }
  return VOQDOMAttrImpl::IsXmlText(name);
}

HRESULT VOQDOMDocumentImpl::CreateElement(const VOQUnicodeString& name, VOQIDOMElement_var& element) {
  if (!IsName(name.str())) return E_INVALIDARG;
  pugi::xml_node node = nursery_.append_child(name.str().c_str());
  if (!node) return E_OUTOFMEMORY;
  VOQIDOMElement_var made;
  made.Attach(new VOQDOMElementImpl(this, node));
  if (!made) {
    // With no handle on it, nothing could place this node, so it is taken out again.
    nursery_.remove_child(node);
    return E_OUTOFMEMORY;
  }
  element = made;
  return S_OK;
}

HRESULT VOQDOMDocumentImpl::CreateAttribute(const VOQUnicodeString& name, VOQIDOMAttr_var& attribute) {
  if (!IsName(name.str())) return E_INVALIDARG;
  VOQIDOMAttr_var made;
  made.Attach(new VOQDOMAttrImpl(this, name.str()));
  if (!made) return E_OUTOFMEMORY;
  attribute = made;
  return S_OK;
}

HRESULT VOQDOMDocumentImpl::AppendChild(const VOQIDOMElement_var& element) {
  auto* impl = dynamic_cast<VOQDOMElementImpl*>(element.get());
  if (!impl || impl->GetDocument() != this) return E_INVALIDARG;
  // The first child other than the nursery is the root. Appending that same element again gives
  // S_FALSE, and a second root is refused.
  for (pugi::xml_node child : document_.children()) {
    if (child == nursery_) continue;
    return child == impl->GetNode() ? S_FALSE : E_FAIL;
  }
  return document_.append_move(impl->GetNode()) ? S_OK : E_FAIL;
}

HRESULT VOQDOMDocumentImpl::GetDocumentElement(VOQIDOMElement_var& element) {
  for (pugi::xml_node child : document_.children()) {
    if (child == nursery_) continue;
    VOQIDOMElement_var root;
    // Each call makes a new handle on the same node, so comparing handle pointers does not tell
    // whether two elements are the same.
    root.Attach(new VOQDOMElementImpl(this, child));
    if (!root) return E_OUTOFMEMORY;
    element = root;
    return S_OK;
  }
  element = nullptr;
  return S_FALSE;
}

bool VOQDOMDocumentImpl::Serialize(std::string& text) const {
  // A separate document takes the declaration and a copy of the root, which keeps the nursery and
  // its unplaced elements out of the text.
  pugi::xml_document out;
  pugi::xml_node declaration = out.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  bool rooted = false;
  for (pugi::xml_node child : document_.children())
    if (child != nursery_) rooted = static_cast<bool>(out.append_copy(child));
  if (!rooted) return false;
  std::ostringstream stream;
  out.save(stream, "  ", pugi::format_indent, pugi::encoding_utf8);
  text = stream.str();
  return true;
}

// A counted reference here would form a cycle, since each attribute node keeps its document alive.
void VOQDOMDocumentImpl::Placed(VOQDOMAttrImpl* attribute) { placed_.push_back(attribute); }

void VOQDOMDocumentImpl::Unplaced(VOQDOMAttrImpl* attribute) {
  placed_.erase(std::remove(placed_.begin(), placed_.end(), attribute), placed_.end());
}

// Null does not mean that the element lacks the attribute: the pugixml attribute outlives a node
// that was destroyed.
VOQDOMAttrImpl* VOQDOMDocumentImpl::PlacedOn(const pugi::xml_node& element, const std::string& name) const {
  for (VOQDOMAttrImpl* attribute : placed_)
    if (attribute->GetElement() == element && attribute->Name() == name) return attribute;
  return nullptr;
}
