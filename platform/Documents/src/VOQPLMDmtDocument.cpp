/*
 * Presents a file on disk as a document whose name, first attributes and file object come from the
 * path given at creation. The constructor fills the attributes, and Create then adds the linkable
 * part that QueryInterface hands out. The file object is made by the first successful GetFile and
 * shared by later calls. Links watch the document through its anchor, without counting it.
 */
#include "VOQPLMDmtDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "VOQExtensionBinding.h"
#include "VOQFaultPoints.h"
#include "VOQILinkableObject.h"
#include "VOQPLMDmtFile.h"
#include "VOQStreamDescriptorServices.h"

VOQImplementInterface(VOQIPLMDmtDocument, VOQBaseUnknown)
VOQImplementClass(VOQPLMDmtDocument, TypeOfClass_Implementation, VOQIPLMDmtDocument, "")

// The document as a linkable object: a part of the document that shares its count and
// answers its interfaces.
class VOQPLMDmtDocument::Linkable : public VOQILinkableObject {
 public:
  VOQBaseUnknown* GetLinkableDocument() const override { return GetImpl(); }
  // A file document stands for no PLM component.
  HRESULT GetPLMComponent(VOQIPLMComponent*&) override { return E_FAIL; }
};

namespace {
// "/a/b.png" gives "b.png"; a path without a slash comes back whole.
VOQUnicodeString FileNameOf(const VOQUnicodeString& path) {
  const std::size_t slash = path.str().rfind('/');
  return slash == std::string::npos ? path : VOQUnicodeString(path.str().substr(slash + 1));
}
}  // namespace

VOQPLMDmtDocument::VOQPLMDmtDocument(const VOQUnicodeString& path, bool local)
    : path_(path), local_(local), anchor_(std::make_shared<VOQPLMDmtDocument*>(this)) {
  const std::string name = FileNameOf(path_).str();
  // The last dot splits the name: "part.v2.JPG" gives PLM_ExternalID "part.v2" and the type
  // "image/jpeg". Without a dot, `dot` is npos and substr keeps the whole name. An extension
  // unknown to GetMimeType adds no type attribute.
  const std::size_t dot = name.rfind('.');
  attributes_.emplace_back("PLM_ExternalID", name.substr(0, dot));
  VOQUnicodeString mimeType;
  if (dot != std::string::npos && SUCCEEDED(VOQStreamDescriptorServices::GetMimeType(name.substr(dot + 1), mimeType)))
    attributes_.emplace_back("V_PrimaryMimetype", mimeType.str());
}

VOQPLMDmtDocument* VOQPLMDmtDocument::Create(const VOQUnicodeString& path, bool local) {
  VOQPLMDmtDocument* document = new VOQPLMDmtDocument(path, local);
  if (!document) return nullptr;
  // The binding must exist before the Linkable is constructed, as it ties the part to this
  // document, which GetImpl() then answers.
  VOQExtensionBinding bind(document);
  document->linkable_.reset(new Linkable);
  return document;
}

// A link may have the anchor locked at this moment, so it can outlive the document; the null tells
// its holder that the document is gone.
VOQPLMDmtDocument::~VOQPLMDmtDocument() { *anchor_ = nullptr; }

HRESULT VOQPLMDmtDocument::QueryInterface(const IID& iid, void** out) {
  if (out && iid == VOQILinkableObject::ClassId() && linkable_) {
    *out = static_cast<VOQILinkableObject*>(linkable_.get());
    AddRef();
    return S_OK;
  }
  return VOQIPLMDmtDocument::QueryInterface(iid, out);
}

HRESULT VOQPLMDmtDocument::GetFileName(VOQUnicodeString& name) {
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::GetFileName")) return E_FAIL;
  name = FileNameOf(path_);
  return S_OK;
}

HRESULT VOQPLMDmtDocument::GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) {
  file = nullptr;
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::GetFile")) return E_FAIL;
  // A null name asks for the document's one file; another name must equal the bare file name, not
  // the path.
  if (!name.IsNull() && !(name == FileNameOf(path_))) return E_FAIL;
  if (!file_) file_.Attach(VOQPLMDmtFile::Create(path_, local_));
  if (!file_) return E_FAIL;
  file = file_.get();
  // `file_` keeps its own reference; this one is for the caller to release.
  file->AddRef();
  return S_OK;
}

HRESULT VOQPLMDmtDocument::GetAttributes(const VOQListValVOQUnicodeString& names, VOQListValVOQUnicodeString& values) {
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::GetAttributes")) return E_FAIL;
  // Values follow the order of `names`, but an unknown name appends nothing: asking for A and B
  // when only B is held adds one value, so positions need not match.
  for (const VOQUnicodeString& name : names)
    for (const auto& [key, value] : attributes_)
      if (key == name.str()) values.Append(value);
  return S_OK;
}

HRESULT VOQPLMDmtDocument::WriteFile(const VOQUnicodeString& path) {
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::WriteFile")) return E_FAIL;
  std::ifstream in(path_.str(), std::ios::binary);
  if (!in) return E_FAIL;
  // Non-blocking so that a pipe at `path` is refused rather than waited on.
  const int fd = ::open(path.ConvertToChar(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // Without O_CREAT a missing target fails here, and with O_NOFOLLOW so does a symbolic link as
  // the last path component.
  if (fd < 0) return E_FAIL;
  struct stat info {};
  // The target is emptied only once fstat has shown a regular file, since a device could be opened
  // too.
  bool written = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
  char buffer[1 << 16];
  while (written && in) {
    in.read(buffer, sizeof buffer);
    const char* p = buffer;
    // write may take fewer bytes than asked: if 4096 of 65536 go out, the loop continues with the
    // remaining 61440.
    for (std::streamsize left = in.gcount(); left > 0;) {
      const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
      if (n <= 0) {
        written = false;
        break;
      }
      p += n;
      left -= n;
    }
  }
  // A short last read sets both eof and fail, so a complete copy is recognised by eof without bad,
  // not by the stream's own truth value.
  written = written && in.eof() && !in.bad();
  // close comes first in the condition so that it runs even after a failed copy; its own failure
  // also fails the call.
  return (::close(fd) == 0 && written) ? S_OK : E_FAIL;
}

void VOQPLMDmtDocument::SetAttribute(const std::string& name, const std::string& value) {
  for (auto& [key, held] : attributes_) {
    if (key == name) {
      held = value;
      return;
    }
  }
  attributes_.emplace_back(name, value);
}

void VOQPLMDmtDocument::RemoveAttribute(const std::string& name) {
  std::erase_if(attributes_, [&](const auto& a) { return a.first == name; });
}
