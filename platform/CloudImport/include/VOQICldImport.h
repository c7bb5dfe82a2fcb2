#pragma once
// The platform's cloud-import feature: the files to import, their format, the import
// parameters and options, and the temporary files of the import. The geolocated-import
// feature ("TrnGeolocatedImport") answers it through a data extension of the stand-in, which
// keeps its values for the feature's lifetime.
//
// Files: each has the path its document names (the source), a name (shown to people; for an
// SRTM tile its tile name), and whether it is read from a local copy. A copy is made in the
// process's temporary directory (VOQSysTemporaryDirectory), under the source's file name,
// when the read paths are asked and the copy made before is gone; the copies that exist are
// the import's temporary files, which the import's build deletes once it is done.
//
// Every operation answers S_OK unless said otherwise; outputs are replaced.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

// The owner under which the import's copies are made in the process's temporary directory
// (VOQSysTemporaryDirectory::IsMadeHere(path, VOQCldImportCopyOwner) tells them).
inline constexpr const char* VOQCldImportCopyOwner = "VOQCldImport";

class VOQICldImport : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldImport)
 public:
  // The format's display name ("GeoTIFF", "SRTM", "XYZ"); empty until set.
  virtual HRESULT GetFormat(VOQUnicodeString& format) = 0;
  // The import parameters: the sampling (percent of the samples kept; 100 at creation), the
  // scale applied to the file's coordinates (1 at creation) and the name of the length unit
  // of the file's coordinates when the file does not state it (a unit of the knowledge
  // dictionary's "LENGTH"; "M" at creation). All three are set.
  virtual HRESULT GetImportParameters(double& sampling, double& scale, VOQUnicodeString& unitName) = 0;
  // readPaths true: the path each file is read from (its local copy, made now when needed;
  // the source when the file is read in place or its copy cannot be made), and the names,
  // index i of both lists one file; the names stop before the first file added without a
  // name. readPaths false: the temporary files of the import that exist (copies made and
  // files given to AddTemporaryFile), with their file names.
  virtual HRESULT GetFileList(bool readPaths, VOQListValVOQUnicodeString& paths, VOQListValVOQUnicodeString& names) = 0;
  // The reader options in the classical form (VOQICloudReadFileFactory); empty at creation.
  virtual HRESULT GetReaderOptions(VOQRawColldouble& values, VOQListValVOQUnicodeString& names) = 0;
  // The options of the import engine (VOQCldImportKVEXEngine), names and values; empty at
  // creation.
  virtual HRESULT GetEngineOptions(VOQListValVOQUnicodeString& names, VOQListValVOQUnicodeString& values) = 0;
  // The source paths of the files, as their documents name them, in file order.
  virtual HRESULT GetSourcePaths(VOQListValVOQUnicodeString& paths) = 0;

  // The import command's side.
  virtual HRESULT SetFormat(const VOQUnicodeString& format) = 0;
  virtual HRESULT SetImportParameters(double sampling, double scale, const VOQUnicodeString& unitName) = 0;
  // Adds a file; E_INVALIDARG for an empty path.
  virtual HRESULT AddFile(const VOQUnicodeString& sourcePath, const VOQUnicodeString& name, bool readFromCopy) = 0;
  // Removes every file; their copies are deleted.
  virtual HRESULT RemoveFiles() = 0;
  // E_INVALIDARG, nothing changed, for lists of different sizes.
  virtual HRESULT SetReaderOptions(const VOQRawColldouble& values, const VOQListValVOQUnicodeString& names) = 0;
  virtual HRESULT SetEngineOptions(const VOQListValVOQUnicodeString& names, const VOQListValVOQUnicodeString& values) = 0;
  // Lists `path` among the temporary files of the import (a file a command made for it).
  // E_INVALIDARG for an empty path.
  virtual HRESULT AddTemporaryFile(const VOQUnicodeString& path) = 0;
};
VOQDeclareHandle(VOQICldImport);
