/*
 * Creates XML documents, adds elements to them and saves them. AddNode only works below an
 * existing element, so the root has to be made and appended through the document itself.
 * WriteDOMDocument builds the whole text in memory before it touches the disk, so a document
 * without a root leaves the target file as it was.
 */
#include "VOQCivilXMLServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "VOQDOMDocumentImpl.h"
#include "VOQFaultPoints.h"

namespace {

// Writes `text` to a new file beside `path`, made exclusively (with the permissions of a file
// that open(2) makes, 0666 under the umask), then renames it over `path`, so that `path`
// holds the former file or the whole new one. The new file is removed on any failure.
bool WriteInPlace(const std::string& path, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process id and the counter keep concurrent writers apart. A leftover file of the same
    // name gives EEXIST, and the next number is tried.
    const std::string staged = path + ".voq-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = true;
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next pass starts at 4 and
    // asks for 6. A result of 0 counts as failure, or the loop might not end.
    for (std::size_t done = 0; written && done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that `path` does not come to name content that is still
    // unwritten.
    written = written && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write.
    written = ::close(fd) == 0 && written;
    if (written && std::rename(staged.c_str(), path.c_str()) == 0) return true;
    ::unlink(staged.c_str());
    return false;
  }
  return false;
}

}  // namespace

HRESULT VOQCivilXMLServices::CreateDOMDocument(VOQIDOMDocument_var& document) {
  if (VOQFaultPoints::Hit("VOQCivilXMLServices::CreateDOMDocument")) return E_FAIL;
  VOQIDOMDocument_var made;
  made.Attach(new VOQDOMDocumentImpl());
  if (!made) return E_OUTOFMEMORY;
  document = made;
  return S_OK;
}

HRESULT VOQCivilXMLServices::AddNode(const VOQIDOMDocument_var& document, const VOQIDOMElement_var& parent,
                                     const char* name, VOQIDOMElement_var& element) {
  if (!document || !parent || !name) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQCivilXMLServices::AddNode")) return E_FAIL;
  VOQIDOMElement_var made;
  HRESULT hr = document->CreateElement(VOQUnicodeString(name), made);
  if (FAILED(hr)) return hr;
  // If this fails, the new element stays in the document's nursery and `element` is not changed.
  hr = parent->AppendChild(made);
  if (FAILED(hr)) return hr;
  element = made;
  return S_OK;
}

HRESULT VOQCivilXMLServices::WriteDOMDocument(const VOQIDOMDocument_var& document, const VOQUnicodeString& path) {
  // A null document and one of another implementation both fail the cast.
  auto* impl = dynamic_cast<VOQDOMDocumentImpl*>(document.get());
  if (!impl || path.IsNull()) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQCivilXMLServices::WriteDOMDocument")) return E_FAIL;
  std::string text;
  if (!impl->Serialize(text)) return E_FAIL;
  return WriteInPlace(path.str(), text) ? S_OK : E_FAIL;
}
