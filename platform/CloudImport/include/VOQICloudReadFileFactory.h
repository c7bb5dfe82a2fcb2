#pragma once
// The reader factory of one file format: what its readers accept (options, sampling, unit)
// and the readers themselves. An importer (VOQCldImporter) holds one factory of its format;
// options set on the factory apply to every reader it made or will make.
//
// Classical options: a list of numeric values with a list of option names, index i of both
// lists one option. Every format of the stand-in takes one option:
//   "ZScale"  a factor applied to the heights read (0.1 for heights stored in decimetres);
//             1 by default; must be finite and not 0.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQICloudReadFile;

class VOQICloudReadFileFactory : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICloudReadFileFactory)
 public:
  // The options query: `available` true when the format takes options. S_OK.
  virtual HRESULT GetOptionsAvailability(bool& available) = 0;
  // The options setter: replaces the options by the classical ones given. S_OK; E_INVALIDARG,
  // nothing changed, when the lists differ in size, a name is no option of the format or a
  // value is refused.
  virtual HRESULT SetOptions(const VOQRawColldouble& values, const VOQListValVOQUnicodeString& names) = 0;
  // The sampling query: `available` true when readers take a sampling. S_OK.
  virtual HRESULT GetSamplingAvailability(bool& available) = 0;
  // The unit query: `available` true when readers can tell the unit of their file
  // (VOQICloudReadFile::GetUnit): GeoTIFF and SRTM, not "x y z" texts. S_OK.
  virtual HRESULT GetUnitAvailability(bool& available) = 0;

  // A new reader of `path`, counted for the caller. E_FAIL with null when the path is not a
  // local file that can be read (nothing is read yet).
  virtual HRESULT CreateReader(const VOQUnicodeString& path, VOQICloudReadFile*& reader) = 0;
  // The factory's name ("VOQCloudFactorySRTM"); VOQCloudReadNLSTool gives its display name.
  virtual VOQString GetName() = 0;
  // The current classical options, in the setter's form.
  virtual HRESULT GetOptions(VOQRawColldouble& values, VOQListValVOQUnicodeString& names) = 0;
};
VOQDeclareHandle(VOQICloudReadFileFactory);
