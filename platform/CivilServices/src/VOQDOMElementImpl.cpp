/*
 * Reads and changes one element directly in its pugixml node and caches nothing, so several
 * handles on the same element agree. Children and attribute nodes are accepted only from the same
 * document. SetAttributeNode also keeps the document's list of placed attributes in step.
 */
#include "VOQDOMElementImpl.h"

#include "VOQDOMAttrImpl.h"

VOQImplementClass(VOQDOMElementImpl, TypeOfClass_Implementation, VOQIDOMElement, "")

VOQDOMElementImpl::VOQDOMElementImpl(VOQDOMDocumentImpl* document, pugi::xml_node node)
    : document_(document), node_(node) {}

HRESULT VOQDOMElementImpl::GetTagName(VOQUnicodeString& name) {
  name = VOQUnicodeString(node_.name());
  return S_OK;
}

HRESULT VOQDOMElementImpl::SetAttributeNode(const VOQIDOMAttr_var& attribute) {
  auto* impl = dynamic_cast<VOQDOMAttrImpl*>(attribute.get());
  if (!impl || impl->GetDocument() != document_.get()) return E_INVALIDARG;
  if (impl->GetElement() == node_) return S_FALSE;
  // A node writes through to one element only, so one that is still placed elsewhere is refused.
  if (impl->GetElement()) return E_INVALIDARG;
  pugi::xml_attribute existing = node_.attribute(impl->Name().c_str());
  if (existing) {
    // The former node, if it still exists, is detached first; otherwise its next SetValue would
    // overwrite the new value. It keeps its own value and may be placed again.
    if (VOQDOMAttrImpl* replaced = document_->PlacedOn(node_, impl->Name())) {
      replaced->PlaceOn(pugi::xml_node());
      document_->Unplaced(replaced);
    }
  } else {
    existing = node_.append_attribute(impl->Name().c_str());
    if (!existing) return E_OUTOFMEMORY;
  }
  existing.set_value(impl->Value().c_str());
  impl->PlaceOn(node_);
  document_->Placed(impl);
  return S_OK;
}

HRESULT VOQDOMElementImpl::GetAttribute(const VOQUnicodeString& name, VOQUnicodeString& value) {
  const pugi::xml_attribute found = node_.attribute(name.str().c_str());
  // A missing attribute reads as an empty string, so only S_FALSE tells it from one that is
  // present but empty.
  value = VOQUnicodeString(found.value());
  return found ? S_OK : S_FALSE;
}

// The child is moved, not copied: it leaves its former parent, takes its subtree along and becomes
// the last child.
HRESULT VOQDOMElementImpl::AppendChild(const VOQIDOMElement_var& child) {
  auto* impl = dynamic_cast<VOQDOMElementImpl*>(child.get());
  if (!impl || impl->GetDocument() != document_.get()) return E_INVALIDARG;
  // pugixml refuses to move a node under itself or under one of its descendants.
  return node_.append_move(impl->GetNode()) ? S_OK : E_FAIL;
}

HRESULT VOQDOMElementImpl::GetNbChildren(int& count) {
  count = 0;
  // Counts by the same rule as GetChild, so the valid indices there run from 1 to this count.
  for (pugi::xml_node child : node_.children())
    if (child.type() == pugi::node_element) ++count;
  return S_OK;
}

HRESULT VOQDOMElementImpl::GetChild(int i, VOQIDOMElement_var& child) {
  int k = 0;
  for (pugi::xml_node node : node_.children()) {
    // The type test comes first so that k advances on elements only: with element, text, element,
    // index 2 gives the third node. An index below 1 matches nothing and ends in E_INVALIDARG.
    if (node.type() != pugi::node_element || ++k != i) continue;
    VOQIDOMElement_var made;
    made.Attach(new VOQDOMElementImpl(document_.get(), node));
    if (!made) return E_OUTOFMEMORY;
    child = made;
    return S_OK;
  }
  return E_INVALIDARG;
}
