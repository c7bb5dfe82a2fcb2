#include "VOQPLMDmtDocument.h"

#include "VOQFaultPoints.h"
#include "VOQPLMDmtFile.h"

VOQImplementInterface(VOQIPLMDmtDocument, VOQBaseUnknown)
VOQImplementClass(VOQPLMDmtDocument, TypeOfClass_Implementation, VOQIPLMDmtDocument, "")

VOQPLMDmtDocument* VOQPLMDmtDocument::Create(const VOQUnicodeString& path, bool local) {
  return new VOQPLMDmtDocument(path, local);
}

VOQPLMDmtDocument::~VOQPLMDmtDocument() = default;

namespace {
VOQUnicodeString FileNameOf(const VOQUnicodeString& path) {
  const std::size_t slash = path.str().rfind('/');
  return slash == std::string::npos ? path : VOQUnicodeString(path.str().substr(slash + 1));
}
}  // namespace

HRESULT VOQPLMDmtDocument::GetFileName(VOQUnicodeString& name) {
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::GetFileName")) return E_FAIL;
  name = FileNameOf(path_);
  return S_OK;
}

HRESULT VOQPLMDmtDocument::GetFile(VOQIPLMDmtFile*& file, const VOQUnicodeString& name) {
  file = nullptr;
  if (VOQFaultPoints::Hit("VOQIPLMDmtDocument::GetFile")) return E_FAIL;
  if (!name.IsNull() && !(name == FileNameOf(path_))) return E_FAIL;
  if (!file_) file_.Attach(VOQPLMDmtFile::Create(path_, local_));
  if (!file_) return E_FAIL;
  file = file_.get();
  file->AddRef();
  return S_OK;
}
