#pragma once
// The civil-engineering layer's XML services: documents built through the DOM interfaces
// (VOQIDOMDocument, VOQIDOMElement, VOQIDOMAttr) and written to files.
//
// CreateDOMDocument(document): a new empty document. S_OK; E_OUTOFMEMORY, or E_FAIL when the
//   fault point "VOQCivilXMLServices::CreateDOMDocument" is armed (the handle untouched).
// AddNode(document, parent, name, element): a new element `name` made the last child of
//   `parent`, in `element`. The codes of CreateElement and AppendChild; E_INVALIDARG for a
//   null document or parent; E_FAIL when the fault point "VOQCivilXMLServices::AddNode" is
//   armed. The handle is untouched on failure.
// WriteDOMDocument(document, path): writes the document to the file `path` in UTF-8, with a
//   declaration (version 1.0, encoding UTF-8), two spaces of indentation per level and each
//   element's attributes in the order they were added. The text goes to a new file beside
//   `path`, made exclusively, which then replaces `path` at once: a reader sees the former
//   file or the whole new one, never part of one, and a failed write leaves `path` as it
//   was. S_OK; E_INVALIDARG for a null document or an empty path; E_FAIL for a document
//   without document element, when the file cannot be written or put in place (a missing
//   folder, a folder at `path`), or when the fault point
//   "VOQCivilXMLServices::WriteDOMDocument" is armed.
// Cost: linear in the document's size.
#include "VOQIDOMDocument.h"
#include "VOQIDOMElement.h"
#include "VOQString.h"

class VOQCivilXMLServices {
 public:
  static HRESULT CreateDOMDocument(VOQIDOMDocument_var& document);
  static HRESULT AddNode(const VOQIDOMDocument_var& document, const VOQIDOMElement_var& parent, const char* name,
                         VOQIDOMElement_var& element);
  static HRESULT WriteDOMDocument(const VOQIDOMDocument_var& document, const VOQUnicodeString& path);
};
