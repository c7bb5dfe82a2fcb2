#pragma once
// The importer of one file: the reader factory of a format (by its display name,
// VOQCloudReadNLSTool) and the reader it made for the file. A plain object: allocated with
// the ordinary allocator, deleted through its virtual destructor by whoever made it or was
// handed it.
#include "VOQICloudReadFile.h"
#include "VOQICloudReadFileFactory.h"
#include "VOQList.h"
#include "VOQString.h"

class VOQCldImporter {
 public:
  // An importer of format `format` ("GeoTIFF", "SRTM", "XYZ"; exact case). The factory is
  // made at once; an unknown format leaves the importer without factory (and readers).
  explicit VOQCldImporter(const VOQUnicodeString& format);
  virtual ~VOQCldImporter();
  VOQCldImporter(const VOQCldImporter&) = delete;
  VOQCldImporter& operator=(const VOQCldImporter&) = delete;

  const VOQUnicodeString& GetFormat() const { return format_; }

  // Makes the reader of `path` through the factory (replacing the reader made before) and
  // answers it; null, and no reader kept, without factory, for a path that is not a
  // readable local file, or when the fault point "VOQCldImporter::CreateReader" is armed.
  VOQICloudReadFile_var CreateReader(const VOQUnicodeString& path);
  // The reader made last, or null.
  VOQICloudReadFile_var GetReader() const { return reader_; }
  // The reader factory of the format, or null for an unknown format.
  VOQICloudReadFileFactory_var GetFactory() const { return factory_; }

 private:
  VOQUnicodeString format_;
  VOQICloudReadFileFactory_var factory_;
  VOQICloudReadFile_var reader_;
};
VOQDeclareListPtr(VOQCldImporter);
