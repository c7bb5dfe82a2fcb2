/*
 * Holds an attribute's value in the node and, while the node is on an element, in pugixml as well,
 * so both copies have to change together. VOQDOMElementImpl::SetAttributeNode does the placing.
 */
#include "VOQDOMAttrImpl.h"

VOQImplementClass(VOQDOMAttrImpl, TypeOfClass_Implementation, VOQIDOMAttr, "")

VOQDOMAttrImpl::VOQDOMAttrImpl(VOQDOMDocumentImpl* document, std::string name)
    : document_(document), name_(std::move(name)) {}

VOQDOMAttrImpl::~VOQDOMAttrImpl() {
  // The document lists placed nodes by bare pointer, so a dying node has to leave the list. The
  // pugixml attribute stays on the element with its value.
  if (element_) document_->Unplaced(this);
}

HRESULT VOQDOMAttrImpl::GetName(VOQUnicodeString& name) {
  name = VOQUnicodeString(name_);
  return S_OK;
}

HRESULT VOQDOMAttrImpl::GetValue(VOQUnicodeString& value) {
  value = VOQUnicodeString(value_);
  return S_OK;
}

HRESULT VOQDOMAttrImpl::SetValue(const VOQUnicodeString& value) {
  // Checked before either copy is written, so a refused text changes nothing.
  if (!IsXmlText(value.str())) return E_INVALIDARG;
  value_ = value.str();
  if (element_) element_.attribute(name_.c_str()).set_value(value_.c_str());
  return S_OK;
}

bool VOQDOMAttrImpl::IsXmlText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = lead <= 0xEF ? 3 : 0;
      c = lead & 0x0Fu;
    } else if (lead >= 0xC2) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      length = 0;  // a continuation byte, or an overlong lead
    }
    // Leads above 0xF4 also arrive here with length 0. The size test keeps a sequence cut short by
    // the end of the text from being read past it.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 = 233,
      // which is U+00E9.
      c = (c << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF) return false;
    i += length;
  }
  return true;
}
