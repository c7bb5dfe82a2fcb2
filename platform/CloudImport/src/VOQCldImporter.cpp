/*
 * Resolves a format's display name to a reader factory once, at construction, then opens each path
 * through that factory and keeps the latest reader in a member.
 */
#include "VOQCldImporter.h"

#include "VOQCloudTerrainReaderFactory.h"
#include "VOQFaultPoints.h"

VOQCldImporter::VOQCldImporter(const VOQUnicodeString& format) : format_(format) {
  VOQCloudTerrainReaderFactory* factory =
      VOQCloudTerrainReaderFactory::Create(VOQTerrainFileFormat::OfDisplayName(format.str()));
  factory_.Attach(factory);
}

VOQCldImporter::~VOQCldImporter() = default;

VOQICloudReadFile_var VOQCldImporter::CreateReader(const VOQUnicodeString& path) {
  // Dropped before any check, so a failed call leaves no reader of an earlier path behind.
  reader_ = nullptr;
  if (!factory_ || VOQFaultPoints::Hit("VOQCldImporter::CreateReader")) return nullptr;
  VOQICloudReadFile* reader = nullptr;
  if (FAILED(factory_->CreateReader(path, reader))) return nullptr;
  reader_.Attach(reader);
  return reader_;
}
