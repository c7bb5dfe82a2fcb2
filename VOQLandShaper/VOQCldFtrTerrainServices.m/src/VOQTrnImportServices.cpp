/*
 * Opens point-cloud files through importers chosen by format name and derives readers, options and
 * bounding boxes from them. GetBox is the longest path: it makes the file local, takes the box
 * from the file's header or else from a temporarily imported body, then scales or shifts it by
 * unit, reference system and file name. The importer methods set up a reader per file and hand the
 * importer over. Host errors in the reading steps are caught here, so a caller sees an empty box,
 * a partly set up importer or a shorter list instead.
 */
#include "VOQTrnImportServices.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "VOQCldGenServices.h"
#include "VOQCldImportKVEXEngine.h"
#include "VOQCloudReadNLSTool.h"
#include "VOQErrorTrap.h"
#include "VOQICloudReadReverseFileFactory.h"
#include "VOQIGLServices.h"
#include "VOQSplitPath.h"
#include "VOQZEKOutput.h"

namespace {

// Byte offsets of the characters (UTF-8 code points) of `text`, and its size at the end.
std::vector<std::size_t> CharacterOffsets(const std::string& text) {
  // A UTF-8 continuation byte has the form 10xxxxxx and starts no character, so it gets no entry.
  // The bytes C3 A9 31 hold two characters and give 0, 2, 3.
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) offsets.push_back(i);
  offsets.push_back(text.size());
  return offsets;
}

// One less than the entries, because the last is the end of the text; an empty text has the single
// entry 0 and counts 0.
int CharacterCount(const std::string& text) { return static_cast<int>(CharacterOffsets(text).size()) - 1; }

// Characters [first, first + count) of `text`, with the offsets CharacterOffsets gave.
std::string Characters(const std::string& text, const std::vector<std::size_t>& offsets, std::size_t first,
                       std::size_t count) {
  return text.substr(offsets[first], offsets[first + count] - offsets[first]);
}

// Changes ASCII letters alone, so the bytes of longer UTF-8 characters pass unaltered.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

HRESULT VOQTrnImportServices::ConvertOptionsInClassicalFormat(const VOQUnicodeString& format,
                                                              VOQListValVOQUnicodeString names,
                                                              VOQListValVOQUnicodeString values,
                                                              VOQRawColldouble& classicalValues,
                                                              VOQListValVOQUnicodeString& classicalNames) {
  std::unique_ptr<VOQCldImporter> importer(new (std::nothrow) VOQCldImporter(format));
  if (!importer) return E_FAIL;
  VOQICloudReadReverseFileFactory_var reverse = importer->GetFactory();
  if (!reverse) return E_FAIL;
  return reverse->ConvertOptionsInClassicalFormat(names, values, classicalValues, classicalNames);
}

// The caller owns the importer and must test it for null. A missing reader or factory does not
// fail the call, and an error midway still gives back the importer, because the pointer is
// declared outside the guarded block.
VOQCldImporter* VOQTrnImportServices::GetBasicImporter(const VOQUnicodeString& format, const VOQUnicodeString& path,
                                                       const VOQRawColldouble& values,
                                                       VOQListValVOQUnicodeString names) {
  const bool options = values.Size() > 0 || names.Size() > 0;
  VOQCldImporter* importer = nullptr;
  VOQTry {
    importer = new (std::nothrow) VOQCldImporter(format);
    if (importer) {
      VOQICloudReadFile_var reader = importer->CreateReader(path);
      if (reader) {
        if (reader->HasLocalFrame()) reader->SetLocalFrame(true);
        VOQICloudReadFileFactory_var factory = importer->GetFactory();
        if (factory && options) factory->SetOptions(values, names);
      }
    }
  }
  VOQCatch(VOQError, error) {
    // The importer made so far is handed over as it is.
  }
  VOQEndTry
  return importer;
}

void VOQTrnImportServices::GetBasicImportBox(const VOQUnicodeString& format, const VOQUnicodeString& path,
                                             const VOQRawColldouble& values, VOQListValVOQUnicodeString names,
                                             VOQMathBox& box, VOQUnicodeString&) {
  box.SetToEmpty();
  // Owned here: the reader handle ends with the inner test, before the importer is deleted at
  // return.
  std::unique_ptr<VOQCldImporter> importer(GetBasicImporter(format, path, values, names));
  VOQTry {
    if (importer)
      if (VOQICloudReadFile_var reader = importer->GetReader()) reader->GetBoundingBox(box);
  }
  // A read that breaks off may have filled part of the box, so it is emptied again.
  VOQCatch(VOQError, error) { box.SetToEmpty(); }
  VOQEndTry
}

void VOQTrnImportServices::GetBox(const VOQISpecObject_var& feature, VOQIPLMDmtDocument* document,
                                  const VOQUnicodeString& format, double scale, const VOQIZvrUnit_var& unit,
                                  const VOQRawColldouble&, VOQListValVOQUnicodeString,
                                  VOQListValVOQUnicodeString engineNames, VOQListValVOQUnicodeString engineValues,
                                  VOQUnicodeString crs, VOQMathBox& box, VOQUnicodeString& fileCrs) {
  box.SetToEmpty();
  if (!document) return;

  // Taken as projected when the service or the system cannot be had, so x and y are then scaled
  // like z.
  int crsType = VOQIGLCRS::kProjected2D;
  if (VOQIGLServices_var services = VOQGetGLServices()) {
    VOQIGLCRS_var system;
    if (SUCCEEDED(services->GetCRS(crs, system)) && system) system->GetCRSType(crsType);
  }

  double latitude = 0.0, longitude = 0.0;
  bool srtm = false;
  if (IsFormatSRTM(format)) {
    VOQUnicodeString name;
    if (SUCCEEDED(document->GetFileName(name))) {
      VOQZEKOutput::GetOut() << "- FileName : " << name.ConvertToChar() << '\n';
      // False when the name gives no corner; the box is then treated by the type of the reference
      // system, like that of other formats.
      srtm = SUCCEEDED(InterpreteSRTMFile(name, latitude, longitude));
    }
  }

  VOQIPLMDmtFile_var file;
  {
    VOQIPLMDmtFile* given = nullptr;
    const HRESULT found = document->GetFile(given, VOQUnicodeString());
    file.Attach(given);
    if (FAILED(found) || !file) return;
  }
  VOQUnicodeString path;
  if (file->GetLocalPath(path) == S_FALSE) file->MakeLocal(path, 0);
  VOQZEKOutput::GetOut() << "- FilePath : " << path.ConvertToChar() << '\n';

  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(feature));

  VOQListValVOQUnicodeString keys, values;
  VOQCldBody* body = nullptr;
  VOQTry {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0, x1 = 0.0, y1 = 0.0, z1 = 0.0;
    if (SUCCEEDED(VOQCldImportKVEXEngine::GetDocumentHeaderInfo(path, format, keys, values, x0, y0, z0, x1, y1, z1))) {
      box.SetLimits(x0, x1, y0, y1, z0, z1);
    } else {
      // Without a usable header the file is imported for real, and body receives the result that
      // is measured and removed below.
      VOQCldImportKVEXEngine::InsertFilewithKVEX(path, format, VOQListValVOQUnicodeString(),
                                                 VOQListValVOQUnicodeString(), engineNames, engineValues,
                                                 factory.get(), 2, body, keys, values);
    }
  }
  VOQCatch(VOQError, error) {
    // An unreadable file leaves the box empty.
  }
  VOQEndTry

  if (const int i = keys.Locate(VOQUnicodeString("CRSIdentifierGeoTIFF")); i != 0 && i <= values.Size())
    fileCrs = values[i];
  if (body) {
    // Measured first, as the body may not be used once its container has removed it.
    box = body->GetBoundingBox();
    if (VOQGeoFactory* container = body->GetFactory()) container->Remove(body, 1);
  }

  double s = 1.0;
  // Factor from the given unit to the model: 1000 from Convert and a model scale of 1 give 1000,
  // and a scale argument of 0.5 then makes it 500. Without a unit or a factory the factor starts
  // at 1.
  if (unit && factory) s = unit->Convert(1.0) / factory->GetModelScale();
  factory = nullptr;
  if (scale != 1.0) s *= scale;

  // A zero or infinite factor would put every point at the origin or at infinity.
  if (!std::isfinite(s) || s == 0.0) box.SetToEmpty();
  if (!box.IsEmpty()) {
    double x0, x1, y0, y1, z0, z1;
    box.GetLimits(x0, x1, y0, y1, z0, z1);
    if (srtm) {
      // The name's corner shifts x and y, which stay in degrees, and only z is scaled: for
      // N45E006, limits of 0 to 1 on both axes become 6 to 7 in x and 45 to 46 in y.
      box.SetLimits(x0 + longitude, x1 + longitude, y0 + latitude, y1 + latitude, z0 * s, z1 * s);
    } else if (crsType == VOQIGLCRS::kGeographic2D) {
      // Geographic x and y are angles, so the length factor applies to altitudes alone.
      box.SetLimits(x0, x1, y0, y1, z0 * s, z1 * s);
    } else if (s != 1.0) {
      // A negative scale mirrors the box: its limits change places.
      box.SetToEmpty();
      // With s = -2, an x range of 1 to 3 gives points at -2 and -6, which AddInside orders into
      // -6 to -2.
      box.AddInside(VOQMathPoint(x0 * s, y0 * s, z0 * s));
      box.AddInside(VOQMathPoint(x1 * s, y1 * s, z1 * s));
    }
    if (srtm || crsType == VOQIGLCRS::kGeographic2D) {
      box.GetLimits(x0, x1, y0, y1, z0, z1);
      // The two branches that scale z directly can leave it reversed: 10 to 20 with s = -1 is set
      // as -10 to -20 and becomes -20 to -10 here.
      if (z0 > z1) box.SetLimits(x0, x1, y0, y1, z1, z0);
    }
  }
  file->ReleaseLocalPath(path);
}

void VOQTrnImportServices::GetListImporter(VOQICldImport_var import, VOQListPtrVOQCldImporter& importers,
                                           VOQListValVOQUnicodeString& paths, VOQListValVOQUnicodeString& names) {
  VOQTry {
    VOQUnicodeString format;
    import->GetFormat(format);
    // Only the sampling serves here; the scale and the unit are the build's.
    double sampling = 100.0, scale = 1.0;
    VOQUnicodeString unitName;
    import->GetImportParameters(sampling, scale, unitName);
    VOQListValVOQUnicodeString filePaths, fileNames;
    import->GetFileList(true, filePaths, fileNames);

    for (int i = 1; i <= filePaths.Size(); ++i) {
      // The importers are left to the caller once appended; nothing here deletes them. A failed
      // allocation skips the file in all three lists, which keeps equal positions matching.
      auto* importer = new (std::nothrow) VOQCldImporter(format);
      if (!importer) continue;
      importers.Append(importer);
      if (i <= fileNames.Size()) names.Append(fileNames[i]);
      paths.Append(filePaths[i]);

      VOQICloudReadFile_var reader = importer->CreateReader(filePaths[i]);
      if (!reader) continue;
      if (reader->HasLocalFrame()) reader->SetLocalFrame(true);
      VOQICloudReadFileFactory_var factory = importer->GetFactory();
      if (!factory) continue;
      bool available = false;
      if (SUCCEEDED(factory->GetOptionsAvailability(available)) && available) {
        VOQRawColldouble optionValues;
        VOQListValVOQUnicodeString optionNames;
        import->GetReaderOptions(optionValues, optionNames);
        factory->SetOptions(optionValues, optionNames);
      }
      // Reset so that a failed query cannot pass on the answer about the options.
      available = false;
      if (SUCCEEDED(factory->GetSamplingAvailability(available)) && available)
        reader->SetSampling(static_cast<float>(sampling));
    }
  }
  VOQCatch(VOQError, error) {
    // What was appended before the error stays with the caller.
  }
  VOQEndTry
}

// Reads a corner from a name such as s05w071.hgt: the extension goes, seven characters remain, and
// the letters S and W turn the values negative, giving -5 and -71. A failing return leaves both at
// zero.
HRESULT VOQTrnImportServices::InterpreteSRTMFile(const VOQUnicodeString& path, double& latitude, double& longitude) {
  latitude = 0.0;
  longitude = 0.0;
  VOQZEKOutput::GetOut() << "VOQTrnImportServices::InterpreteSRTMFile : " << path.ConvertToChar()
                         << " ; NbChar = " << CharacterCount(path.str()) << " \n";

  VOQUnicodeString directory, fileName;
  VOQSplitPath(path, directory, fileName);
  std::string base = fileName.str();
  {
    const std::vector<std::size_t> offsets = CharacterOffsets(base);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
      // The index of the "." counted in characters, from 0.
      std::size_t index = 0;
      while (offsets[index] < dot) ++index;
      // A dot among the first two characters is not taken as the start of an extension.
      if (index > 1) base = base.substr(0, dot);
    }
  }
  VOQZEKOutput::GetOut() << "VOQTrnImportServices::InterpreteSRTMFile : " << base
                         << " ; NbChar = " << CharacterCount(base) << " \n";
  // Seven characters give eight offsets, so the cuts below, which end at index 7, stay in range.
  if (CharacterCount(base) != 7) return E_FAIL;

  const std::vector<std::size_t> offsets = CharacterOffsets(base);
  const std::string latName = Upper(Characters(base, offsets, 0, 1));
  const std::string latValue = Characters(base, offsets, 1, 2);
  const std::string lonName = Upper(Characters(base, offsets, 3, 1));
  const std::string lonValue = Characters(base, offsets, 4, 3);
  VOQZEKOutput::GetOut() << "  LatName = " << latName << "\n  LatValue = " << latValue << "\n  LonName = " << lonName
                         << "\n  LonValue = " << lonValue << '\n';

  int lat = 0, lon = 0;
  if ((latName == "N" || latName == "S") && (lonName == "E" || lonName == "W") &&
      std::sscanf(latValue.c_str(), "%d", &lat) == 1 && std::sscanf(lonValue.c_str(), "%d", &lon) == 1) {
    latitude = latName == "S" ? -static_cast<double>(lat) : static_cast<double>(lat);
    longitude = lonName == "W" ? -static_cast<double>(lon) : static_cast<double>(lon);
    return S_OK;
  }
  return E_FAIL;
}

bool VOQTrnImportServices::IsFormatSRTM(const VOQUnicodeString& format) {
  return format == VOQCloudReadNLSTool::NameOfFormat("VOQCloudFactorySRTM");
}

VOQUnicodeString VOQTrnImportServices::NameOfFormat(const char* factory) {
  return VOQCloudReadNLSTool::NameOfFormat(factory);
}
