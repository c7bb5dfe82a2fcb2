// The cloud-import feature behind "TrnGeolocatedImport": a data extension that keeps the
// import's files, format, parameters and options, and makes the local copies of files read
// from a copy.
#include <vector>

#include "VOQDictionary.h"
#include "VOQICldImport.h"
#include "VOQSysTemporaryDirectory.h"

// Setters store values as given, getters copy them out, and files are touched only through
// GetFileList and RemoveFiles. A copy lives from the first GetFileList(true) that needs it until
// RemoveFiles, which the destructor also runs.
class VOQCldImportExt : public VOQICldImport {
  VOQDeclareClass
 public:
  ~VOQCldImportExt() override { RemoveFiles(); }

  HRESULT GetFormat(VOQUnicodeString& format) override {
    format = format_;
    return S_OK;
  }
  HRESULT GetImportParameters(double& sampling, double& scale, VOQUnicodeString& unitName) override {
    sampling = sampling_;
    scale = scale_;
    unitName = unit_;
    return S_OK;
  }
  // With readPaths true, answers where to read each file, making copies on demand; with false,
  // makes nothing and lists the existing copies, then the temporary files.
  HRESULT GetFileList(bool readPaths, VOQListValVOQUnicodeString& paths, VOQListValVOQUnicodeString& names) override;
  HRESULT GetReaderOptions(VOQRawColldouble& values, VOQListValVOQUnicodeString& names) override {
    values = readerValues_;
    names = readerNames_;
    return S_OK;
  }
  HRESULT GetEngineOptions(VOQListValVOQUnicodeString& names, VOQListValVOQUnicodeString& values) override {
    names = engineNames_;
    values = engineValues_;
    return S_OK;
  }
  HRESULT GetSourcePaths(VOQListValVOQUnicodeString& paths) override {
    paths.RemoveAll();
    for (const File& f : files_) paths.Append(f.source);
    return S_OK;
  }

  HRESULT SetFormat(const VOQUnicodeString& format) override {
    format_ = format;
    return S_OK;
  }
  HRESULT SetImportParameters(double sampling, double scale, const VOQUnicodeString& unitName) override {
    sampling_ = sampling;
    scale_ = scale;
    unit_ = unitName;
    return S_OK;
  }
  HRESULT AddFile(const VOQUnicodeString& sourcePath, const VOQUnicodeString& name, bool readFromCopy) override {
    // Duplicates are not looked for: a path added twice gives two records, each with its own copy
    // when readFromCopy is set.
    if (sourcePath.IsNull()) return E_INVALIDARG;
    files_.push_back(File{sourcePath, name, readFromCopy, {}});
    return S_OK;
  }
  // Copies are deleted before the records are cleared, since their paths are held only there.
  // Sources stay on disk; format, parameters and options are kept.
  HRESULT RemoveFiles() override {
    for (const File& f : files_)
      if (!f.copy.IsNull()) VOQSysTemporaryDirectory::Remove(f.copy.str());
    files_.clear();
    return S_OK;
  }
  HRESULT SetReaderOptions(const VOQRawColldouble& values, const VOQListValVOQUnicodeString& names) override {
    // Checked before either list is assigned, so a refused call leaves the previous pair whole;
    // SetEngineOptions does the same.
    if (values.Size() != names.Size()) return E_INVALIDARG;
    readerValues_ = values;
    readerNames_ = names;
    return S_OK;
  }
  HRESULT SetEngineOptions(const VOQListValVOQUnicodeString& names, const VOQListValVOQUnicodeString& values) override {
    if (values.Size() != names.Size()) return E_INVALIDARG;
    engineNames_ = names;
    engineValues_ = values;
    return S_OK;
  }
  HRESULT AddTemporaryFile(const VOQUnicodeString& path) override {
    if (path.IsNull()) return E_INVALIDARG;
    temporaries_.Append(path);
    return S_OK;
  }

 private:
  struct File {
    VOQUnicodeString source;
    VOQUnicodeString name;
    bool readFromCopy;
    VOQUnicodeString copy;  // the local copy made last; empty when none
  };
  // "/data/N45E006.hgt" gives "N45E006.hgt"; a path without a slash comes back whole, one ending
  // in a slash gives an empty name.
  static VOQUnicodeString FileNameOf(const VOQUnicodeString& path) {
    const std::size_t slash = path.str().rfind('/');
    return slash == std::string::npos ? path : VOQUnicodeString(path.str().substr(slash + 1));
  }

  VOQUnicodeString format_;
  double sampling_ = 100.0;
  double scale_ = 1.0;
  VOQUnicodeString unit_ = "M";
  std::vector<File> files_;
  VOQRawColldouble readerValues_;
  VOQListValVOQUnicodeString readerNames_;
  VOQListValVOQUnicodeString engineNames_, engineValues_;
  VOQListValVOQUnicodeString temporaries_;
};

VOQImplementInterface(VOQICldImport, VOQBaseUnknown)
VOQImplementClass(VOQCldImportExt, TypeOfClass_DataExtension, VOQICldImport, "TrnGeolocatedImport")

HRESULT VOQCldImportExt::GetFileList(bool readPaths, VOQListValVOQUnicodeString& paths,
                                     VOQListValVOQUnicodeString& names) {
  paths.RemoveAll();
  names.RemoveAll();
  if (!readPaths) {
    // Each copy is checked again here, so one that the temporary directory no longer recognises
    // under this owner is left out.
    for (const File& f : files_)
      if (!f.copy.IsNull() && VOQSysTemporaryDirectory::IsMadeHere(f.copy.str(), VOQCldImportCopyOwner)) {
        paths.Append(f.copy);
        names.Append(FileNameOf(f.copy));
      }
    for (const VOQUnicodeString& t : temporaries_) {
      paths.Append(t);
      names.Append(FileNameOf(t));
    }
    return S_OK;
  }
  // Stays true up to the first file without a name, so the names listed still line up with the
  // paths: "a", none, "c" give three paths but only the name "a".
  bool named = true;
  for (File& f : files_) {
    // An earlier copy is reused while still recognised, so repeated calls give the same path;
    // otherwise a fresh one replaces it in the record. If that comes back null, the source path is
    // listed instead.
    if (f.readFromCopy && (f.copy.IsNull() || !VOQSysTemporaryDirectory::IsMadeHere(f.copy.str(), VOQCldImportCopyOwner)))
      f.copy = VOQUnicodeString(VOQSysTemporaryDirectory::CopyFile(f.source.str(), {}, VOQCldImportCopyOwner));
    paths.Append(f.readFromCopy && !f.copy.IsNull() ? f.copy : f.source);
    named = named && !f.name.IsNull();
    if (named) names.Append(f.name);
  }
  return S_OK;
}

namespace {
VOQBaseUnknown* NewImport() { return new VOQCldImportExt; }
VOQBaseUnknown* CreateImport(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldImportExt::MetaObject(), VOQICldImport::ClassId(), &NewImport);
}
// This namespace-scope object receives CreateImport during static initialisation; nothing here
// calls that function directly.
VOQFillDictionary importEntry{VOQCldImportExt::MetaObject(), VOQICldImport::MetaObject(), &CreateImport, nullptr, 1};
}  // namespace
