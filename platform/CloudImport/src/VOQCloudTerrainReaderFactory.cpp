/*
 * Makes readers for one terrain format and holds the single option they share, the Z scale.
 * Options arrive as parallel lists of names and values, either as numbers or as text that is first
 * converted to numbers; both routes apply the same checks. Each reader gets a pointer to this
 * factory and asks it for the kind and scale when queried.
 */
#include "VOQCloudTerrainReaderFactory.h"

#include <unistd.h>

#include <cmath>

#include "VOQCloudTerrainReader.h"
#include "VOQGdalEnvironment.h"

VOQImplementClass(VOQCloudTerrainReaderFactory, TypeOfClass_Implementation, VOQICloudReadReverseFileFactory, "")

namespace {
constexpr const char* kZScale = "ZScale";

// Zero is refused because it would flatten all heights to one level; negative scales pass.
bool AcceptsZScale(double value) { return std::isfinite(value) && value != 0.0; }
}  // namespace

VOQCloudTerrainReaderFactory* VOQCloudTerrainReaderFactory::Create(VOQTerrainFileFormat::Kind kind) {
  if (kind == VOQTerrainFileFormat::kUnknown) return nullptr;
  return new VOQCloudTerrainReaderFactory(kind);
}

HRESULT VOQCloudTerrainReaderFactory::GetOptionsAvailability(bool& available) {
  available = true;
  return S_OK;
}

HRESULT VOQCloudTerrainReaderFactory::SetOptions(const VOQRawColldouble& values,
                                                 const VOQListValVOQUnicodeString& names) {
  if (values.Size() != names.Size()) return E_INVALIDARG;
  // Starting from 1.0 means that empty lists reset the scale to its default.
  double zScale = 1.0;
  for (int i = 1; i <= names.Size(); ++i) {
    // A single bad pair rejects the whole call before the member is touched, so the earlier scale
    // stays in force. If the name is repeated, the last value wins.
    if (!(names[i] == kZScale) || !AcceptsZScale(values[i])) return E_INVALIDARG;
    zScale = values[i];
  }
  zScale_ = zScale;
  return S_OK;
}

HRESULT VOQCloudTerrainReaderFactory::GetSamplingAvailability(bool& available) {
  available = true;
  return S_OK;
}

HRESULT VOQCloudTerrainReaderFactory::GetUnitAvailability(bool& available) {
  available = kind_ != VOQTerrainFileFormat::kXYZ;
  return S_OK;
}

HRESULT VOQCloudTerrainReaderFactory::CreateReader(const VOQUnicodeString& path, VOQICloudReadFile*& reader) {
  reader = nullptr;
  // Checked up front so that a path that is not local or not readable fails here, not at the first
  // query of the reader.
  if (!VOQGdalEnvironment::IsLocalPath(path.ConvertToChar()) || access(path.ConvertToChar(), R_OK) != 0)
    return E_FAIL;
  reader = VOQCloudTerrainReader::Create(this, path);
  return reader ? S_OK : E_FAIL;
}

VOQString VOQCloudTerrainReaderFactory::GetName() { return VOQString(VOQTerrainFileFormat::FactoryName(kind_)); }

HRESULT VOQCloudTerrainReaderFactory::GetOptions(VOQRawColldouble& values, VOQListValVOQUnicodeString& names) {
  values.RemoveAll();
  names.RemoveAll();
  values.Append(zScale_);
  names.Append(VOQUnicodeString(kZScale));
  return S_OK;
}

HRESULT VOQCloudTerrainReaderFactory::ConvertOptionsInClassicalFormat(const VOQListValVOQUnicodeString& names,
                                                                      const VOQListValVOQUnicodeString& values,
                                                                      VOQRawColldouble& classicalValues,
                                                                      VOQListValVOQUnicodeString& classicalNames) {
  classicalValues.RemoveAll();
  classicalNames.RemoveAll();
  if (names.Size() != values.Size()) return E_INVALIDARG;
  // Collected apart from the output, so a bad entry halfway through leaves both output lists
  // empty. For example, the texts "2" and "0" under two "ZScale" names fail on the second, and the
  // 2 is not handed out.
  VOQRawColldouble numbers;
  for (int i = 1; i <= names.Size(); ++i) {
    double value = 0.0;
    if (!(names[i] == kZScale) || !VOQParseDoubleC(values[i].str(), &value) || !AcceptsZScale(value))
      return E_INVALIDARG;
    numbers.Append(value);
  }
  classicalValues = numbers;
  classicalNames = names;
  return S_OK;
}
