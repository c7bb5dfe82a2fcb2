#pragma once
// The reader factory of one terrain format of the stand-in (VOQTerrainFileFormat); it answers
// VOQICloudReadReverseFileFactory and VOQICloudReadFileFactory. Options, sampling and units
// as those interfaces state; every format takes the option "ZScale", a sampling, and all but
// "XYZ" give a unit.
#include "VOQICloudReadReverseFileFactory.h"
#include "VOQTerrainFileFormat.h"

class VOQCloudTerrainReaderFactory : public VOQICloudReadReverseFileFactory {
  VOQDeclareClass
 public:
  // A new factory of `kind` (not kUnknown), counted for the caller; null when memory is
  // exhausted.
  static VOQCloudTerrainReaderFactory* Create(VOQTerrainFileFormat::Kind kind);

  HRESULT GetOptionsAvailability(bool& available) override;
  HRESULT SetOptions(const VOQRawColldouble& values, const VOQListValVOQUnicodeString& names) override;
  HRESULT GetSamplingAvailability(bool& available) override;
  HRESULT GetUnitAvailability(bool& available) override;
  HRESULT CreateReader(const VOQUnicodeString& path, VOQICloudReadFile*& reader) override;
  VOQString GetName() override;
  HRESULT GetOptions(VOQRawColldouble& values, VOQListValVOQUnicodeString& names) override;
  HRESULT ConvertOptionsInClassicalFormat(const VOQListValVOQUnicodeString& names,
                                          const VOQListValVOQUnicodeString& values,
                                          VOQRawColldouble& classicalValues,
                                          VOQListValVOQUnicodeString& classicalNames) override;

  VOQTerrainFileFormat::Kind GetKind() const { return kind_; }
  // The "ZScale" option in force.
  double GetZScale() const { return zScale_; }

 private:
  explicit VOQCloudTerrainReaderFactory(VOQTerrainFileFormat::Kind kind) : kind_(kind) {}
  VOQTerrainFileFormat::Kind kind_;
  double zScale_ = 1.0;
};
