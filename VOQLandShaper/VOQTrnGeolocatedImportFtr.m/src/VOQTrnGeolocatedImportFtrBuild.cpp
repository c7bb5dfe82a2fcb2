#include "VOQTrnGeolocatedImportFtrBuild.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VOQCldBody.h"
#include "VOQCldConfigurations.h"
#include "VOQCldDTMContext.h"
#include "VOQCldGenServices.h"
#include "VOQCldImportKVEXEngine.h"
#include "VOQCldTolerance.h"
#include "VOQCldUniCell.h"
#include "VOQErrorTrap.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldFeatToCmdGateway.h"
#include "VOQICldImport.h"
#include "VOQIGLServices.h"
#include "VOQITrnGeolocatedImport.h"
#include "VOQIZvrMagnitude.h"
#include "VOQMathConstants.h"
#include "VOQMathLine.h"
#include "VOQMathTransformation.h"
#include "VOQMsgCatalog.h"
#include "VOQParmDictionary.h"
#include "VOQScopeGuard.h"
#include "VOQSplitPath.h"
#include "VOQSysFileAccess.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTrnGeolocationServices.h"
#include "VOQTrnImportServices.h"

VOQModuleClass(VOQTrnGeolocatedImportFtrBuild, VOQIBuild, "TrnGeolocatedImport", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQTrnGeolocatedImportFtrBuild)

namespace {

constexpr const char* kCatalog = "VOQTrnGeolocatedImportFtr";
constexpr const char* kStatisticsCatalog = "VOQCldImportTerrainBuild";

VOQUnicodeString Text(const char* key, const VOQUnicodeString* parameter = nullptr) {
  return VOQMsgCatalog::BuildMessage(kCatalog, key, parameter, parameter ? 1 : 0);
}

VOQUnicodeString Statistic(const char* key) {
  return VOQMsgCatalog::BuildMessage(kStatisticsCatalog, VOQString("VOQCldImportBuild.StatWindow.") + key);
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Holds the cloud layer in the terrain context while the import runs, and sets it back to
// null when released or left, whatever way it is left.
class TerrainContext {
 public:
  TerrainContext() { VOQCldConfigurations::SetContext(&VOQCldDTMContext); }
  ~TerrainContext() { Release(); }
  TerrainContext(const TerrainContext&) = delete;
  TerrainContext& operator=(const TerrainContext&) = delete;
  void Release() {
    if (held_) VOQCldConfigurations::SetContext(nullptr);
    held_ = false;
  }

 private:
  bool held_ = true;
};

// Everything that places a cell of one file in the geolocation's frame.
struct Placement {
  VOQIGLServices_var services;
  VOQIGLCRS_var fileCrs, referenceCrs;
  int fileType = VOQIGLCRS::kProjected2D, referenceType = VOQIGLCRS::kProjected2D;
  bool conversion = false;
  double a1 = 0.0, a2 = 0.0, a3 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  bool rotate = false;
  VOQMathTransformation rotation;
  // Per file: the factor that turns scaled coordinates back into the file's units, and the
  // SRTM tile corner in degrees.
  double c = 1.0;
  double latitude = 0.0, longitude = 0.0;
};

// Converts and moves the active points of `cell`, read and written in place; on a failed
// conversion the cell is left as it was and `message` holds the reason.
HRESULT PlaceCell(VOQCldUniCell* cell, const Placement& p, VOQUnicodeString& message) {
  const int count = cell->GetNbPoints(0);
  std::vector<double> x, y, z;
  x.reserve(static_cast<std::size_t>(cell->GetNbPoints(1)));
  y.reserve(x.capacity());
  z.reserve(x.capacity());
  for (int i = 1; i <= count; ++i) {
    double q[3];
    if (!cell->IsPointActive(i) || FAILED(cell->GetPoint(i, q))) continue;
    if (p.conversion && p.fileType == VOQIGLCRS::kGeographic2D) {
      // Degrees of a geographic file, longitude in x, go to the conversion as radians,
      // latitude first.
      x.push_back(q[1] * p.c * VOQDegreeToRadian + p.latitude * VOQDegreeToRadian);
      y.push_back(q[0] * p.c * VOQDegreeToRadian + p.longitude * VOQDegreeToRadian);
    } else {
      x.push_back(q[0]);
      y.push_back(q[1]);
    }
    z.push_back(q[2]);
  }
  const int n = static_cast<int>(z.size());
  if (n == 0) return S_OK;
  if (p.conversion) {
    VOQError::VOQSetLastError(std::string());
    const HRESULT converted = p.services->TransformPoints(p.fileCrs, p.referenceCrs, n, x.data(), y.data(), z.data(), 0);
    if (FAILED(converted)) {
      const std::string& reason = VOQError::VOQGetLastError();
      message = reason.empty() ? Text("ErrorConversion") : VOQUnicodeString(reason);
      return converted;
    }
  }
  // Written back a block at a time, by identifier (the conversion changes z only between two
  // 3-D systems, and leaves it as it was otherwise).
  constexpr int kBlock = 1 << 16;
  std::vector<int> ids;
  std::vector<double> xyz;
  int i = 1;
  for (int k0 = 0; k0 < n; k0 += kBlock) {
    const int m = std::min(kBlock, n - k0);
    ids.clear();
    xyz.clear();
    for (int k = k0; k < k0 + m; ++i) {
      if (!cell->IsPointActive(i)) continue;
      const auto at = static_cast<std::size_t>(k++);
      VOQMathPoint moved(x[at] - p.a1, y[at] - p.a2, z[at] - p.a3);
      if (p.rotate) moved = p.rotation * moved;
      ids.push_back(cell->GetPointId(i));
      xyz.insert(xyz.end(), {moved.GetX() + p.s1, moved.GetY() + p.s2, moved.GetZ() + p.s3});
    }
    cell->SetPointsCoordinates(m, ids.data(), xyz.data());
  }
  return S_OK;
}

// The cells of `body` made of points that are not in `done` yet; they are added to it.
std::vector<VOQCldUniCell*> NewCells(VOQCldBody* body, std::set<VOQCldCell*>& done) {
  std::vector<VOQCldUniCell*> cells;
  VOQListPtrVOQCldCell listed;
  // Cells made of points: every cell the import makes.
  body->GetAllCells(listed, VOQCldUniCell::TypeCode, 0);
  for (VOQCldCell* cell : listed)
    if (auto* u = dynamic_cast<VOQCldUniCell*>(cell); u && done.insert(cell).second) cells.push_back(u);
  return cells;
}

// A path in a form that two names of one file share (the file need not exist).
std::string Canonical(const VOQUnicodeString& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path.str(), error);
  return error ? std::string() : canonical.string();
}

// The geolocation checks (step 3): false at the first that fails, with the text of its key.
bool ReadPlacement(VOQITrnGeolocatedImport* geolocation, const VOQTolerance& tolerance, Placement& place, bool& moved,
                   VOQUnicodeString& message) {
  const auto refuse = [&message](const char* key) {
    message = Text(key);
    return false;
  };
  if (FAILED(geolocation->SynchronizeGeolocation(false))) return refuse("CheckGeolocation");
  bool active = false;
  if (FAILED(geolocation->GetActiveGeolocation(active)) || !active) return refuse("MissingOrInactiveGeolocation");
  VOQUnicodeString referenceIdentifier;
  if (FAILED(geolocation->GetReferencedCRSIdentifier(referenceIdentifier))) return refuse("ErrorCRSReference");
  if (FAILED(geolocation->GetFirstAxis(place.a1))) return refuse("ErrorFirstAxis");
  if (FAILED(geolocation->GetSecondAxis(place.a2))) return refuse("ErrorSecondAxis");
  VOQUnicodeString fileIdentifier;
  if (FAILED(geolocation->GetFileCRSIdentifier(fileIdentifier)) || fileIdentifier.IsNull())
    return refuse("ErrorCRSFile");
  if (FAILED(place.services->GetCRS(referenceIdentifier, place.referenceCrs)) || !place.referenceCrs)
    return refuse("ErrorCRSReference");
  if (FAILED(place.referenceCrs->GetCRSType(place.referenceType)) ||
      (place.referenceType != VOQIGLCRS::kProjected2D && place.referenceType != VOQIGLCRS::kProjected3D) ||
      (place.referenceType == VOQIGLCRS::kProjected3D && !place.referenceCrs->CheckCompound()))
    return refuse("ErrorCRSReference");
  const bool threeD = place.referenceType == VOQIGLCRS::kProjected3D;
  if (threeD && FAILED(geolocation->GetThirdAxis(place.a3))) return refuse("ErrorThirdAxis");
  double azimuth = 0.0;
  if (FAILED(geolocation->GetAzimuth(azimuth))) return refuse("ErrorAzimuth");
  azimuth *= VOQDegreeToRadian;
  if (FAILED(geolocation->GetFirstAxisOriginShift(place.s1))) return refuse("ErrorFirstAxisOriginShift");
  if (FAILED(geolocation->GetSecondAxisOriginShift(place.s2))) return refuse("ErrorSecondAxisOriginShift");
  if (threeD && FAILED(geolocation->GetThirdAxisOriginShift(place.s3))) return refuse("ErrorThirdAxisOriginShift");
  if (FAILED(place.services->GetCRS(fileIdentifier, place.fileCrs)) || !place.fileCrs) return refuse("ErrorCRSFile");
  if (FAILED(place.fileCrs->GetCRSType(place.fileType)) ||
      (place.fileType != VOQIGLCRS::kGeographic2D && place.fileType != VOQIGLCRS::kProjected2D &&
       place.fileType != VOQIGLCRS::kProjected3D) ||
      (place.fileType == VOQIGLCRS::kProjected3D && !place.fileCrs->CheckCompound()))
    return refuse("ErrorCRSFile");
  place.conversion = place.services->CompareCRS(fileIdentifier, referenceIdentifier) != 0;
  const double lengthTest = tolerance.EpsgForLengthTest(), angleTest = tolerance.EpsgForAngleTest();
  moved = std::fabs(azimuth) > angleTest;
  for (double v : {place.a1, place.a2, place.a3, place.s1, place.s2, place.s3})
    moved = moved || std::fabs(v) > lengthTest;
  place.rotate = std::fabs(azimuth) > angleTest;
  place.rotation =
      VOQMathTransformation::Rotation(VOQMathLine(VOQMathPoint(0.0, 0.0, 0.0), VOQMathVector(0.0, 0.0, 1.0)), azimuth);
  return true;
}

// The import's settings (step 5).
struct ImportSettings {
  VOQUnicodeString format;
  double sampling = 100.0, scale = 1.0;
  bool srtm = false;
  VOQIZvrUnit_var unit;
};

// False for a scale of zero or one that is not finite ("ErrorScale"), and for a unit name
// that no length unit has (no message).
bool ReadImportSettings(VOQICldImport* import, ImportSettings& settings, VOQUnicodeString& message) {
  import->GetFormat(settings.format);
  VOQUnicodeString unitName;
  import->GetImportParameters(settings.sampling, settings.scale, unitName);
  unitName = VOQUnicodeString(Lower(unitName.str()));
  settings.srtm = VOQTrnImportServices::IsFormatSRTM(settings.format);
  if (settings.srtm) settings.scale = 1.0;
  if (!std::isfinite(settings.scale) || settings.scale == 0.0) {
    VOQUnicodeString shown;
    shown.BuildFromNum(settings.scale, "%g");
    message = Text("ErrorScale", &shown);
    return false;
  }
  if (VOQIZvrMagnitude_var length = VOQParmDictionary::FindMagnitude("Length")) {
    for (const VOQBaseUnknown_var& entry : length->ListUnits()) {
      VOQIZvrUnit_var candidate = entry;
      if (candidate && Lower(candidate->GetName().str()) == unitName.str()) {
        settings.unit = candidate;
        break;
      }
    }
  }
  return static_cast<bool>(settings.unit);
}

// The import of the files into one body (step 6): what the files share, and the body.
struct FileImport {
  VOQICldImport* import;
  VOQGeoFactoryProtected* modeler;
  ImportSettings& settings;
  Placement& place;
  bool moved;
  VOQList<VOQUnicodeString>& statistics;
  VOQUnicodeString& message;
  VOQListValVOQUnicodeString engineNames, engineValues, paths, names;
  std::set<VOQCldCell*> scaled, placed;
  VOQCldBody* body = nullptr;

  FileImport(VOQICldImport* i, VOQGeoFactoryProtected* m, ImportSettings& s, Placement& p, bool moving,
             VOQList<VOQUnicodeString>& lines, VOQUnicodeString& text)
      : import(i), modeler(m), settings(s), place(p), moved(moving), statistics(lines), message(text) {}

  // File i of importer: S_OK, or the failure with its message.
  HRESULT File(int i, VOQCldImporter* importer) {
    if (i <= names.Size()) statistics.Append(Statistic("File") + names[i]);
    if (settings.srtm) {
      // Every tile is placed by its own name; one that breaks the tile rule is refused rather
      // than placed at 0°N 0°E or at the corner of the tile before it.
      VOQUnicodeString tile = i <= names.Size() ? names[i] : VOQUnicodeString();
      if (tile.IsNull() && i <= paths.Size()) {
        VOQUnicodeString directory;
        VOQSplitPath(paths[i], directory, tile);
      }
      if (FAILED(VOQTrnImportServices::InterpreteSRTMFile(tile, place.latitude, place.longitude))) {
        message = Text("ErrorSRTMFileName", &tile);
        return E_FAIL;
      }
    }
    TakeReaderOptions(importer);
    const double f = modeler->GetModelScale();
    const double u = settings.unit->Convert(1.0);
    if (!std::isfinite(u / f) || u == 0.0) {
      VOQUnicodeString shown = VOQUnicodeString(settings.unit->GetName());
      message = Text("ErrorUnit", &shown);
      return E_FAIL;
    }
    place.c = f / (u * settings.scale);
    if (i <= paths.Size()) Insert(paths[i], settings.scale != 1.0 ? u / f * settings.scale : u / f);
    if (!body || !(place.conversion || moved)) return S_OK;
    HRESULT status = S_OK;
    for (VOQCldUniCell* cell : NewCells(body, placed)) {
      status = PlaceCell(cell, place, message);
      if (FAILED(status)) break;
    }
    VOQTrnGeolocationServices::UpdateBoundingBox(body);
    return status;
  }

  // The engine option "Sampling" when the reader takes a sampling; the reader's own unit when
  // its factory gives units.
  void TakeReaderOptions(VOQCldImporter* importer) {
    VOQICloudReadFile_var reader = importer->GetReader();
    VOQICloudReadFileFactory_var readerFactory = importer->GetFactory();
    if (!readerFactory) return;
    bool available = false;
    if (SUCCEEDED(readerFactory->GetSamplingAvailability(available)) && available) {
      VOQUnicodeString value;
      value.BuildFromNum(settings.sampling, "%g");
      const int at = engineNames.Locate(VOQUnicodeString("Sampling"));
      if (at != 0 && at <= engineValues.Size()) {
        engineValues[at] = value;
      } else {
        engineNames.Append(VOQUnicodeString("Sampling"));
        engineValues.Append(value);
      }
    }
    available = false;
    if (SUCCEEDED(readerFactory->GetUnitAvailability(available)) && available && reader) {
      VOQIZvrUnit_var stated;
      reader->GetUnit(stated);
      if (stated) settings.unit = stated;
    }
  }

  // Inserts the file into the body and scales each cell new to it once by s: the engine
  // scales the coordinates as it stores them when it takes the option (its keys then answer
  // "Scale"), else each point is scaled in place.
  void Insert(const VOQUnicodeString& path, double s) {
    VOQListValVOQUnicodeString keys, values, names = engineNames, options = engineValues;
    if (s != 1.0) {
      VOQUnicodeString factor;
      factor.BuildFromNum(s, "%.17g");
      names.Append(VOQUnicodeString("Scale"));
      options.Append(factor);
    }
    VOQCldImportKVEXEngine::InsertFilewithKVEX(path, settings.format, VOQListValVOQUnicodeString(),
                                               VOQListValVOQUnicodeString(), names, options, modeler, 2, body, keys,
                                               values);
    if (!body) return;
    const bool scaledThere = s == 1.0 || keys.Locate(VOQUnicodeString("Scale")) != 0;
    for (VOQCldUniCell* cell : NewCells(body, scaled)) {
      if (scaledThere) continue;
      const int count = cell->GetNbPoints(0);
      for (int i = 1; i <= count; ++i) {
        double q[3];
        if (!cell->IsPointActive(i) || FAILED(cell->GetPoint(i, q))) continue;
        cell->SetPoint(i, VOQMathPoint(q[0] * s, q[1] * s, q[2] * s));
      }
    }
    VOQTrnGeolocationServices::UpdateBoundingBox(body);
  }
};

// Deletes the copies that the import made in the process's temporary directory, never a file
// that a document names.
void DeleteTemporaries(VOQICldImport* import) {
  VOQListValVOQUnicodeString temporaries, temporaryNames, sources;
  import->GetFileList(false, temporaries, temporaryNames);
  import->GetSourcePaths(sources);
  std::set<std::string> named;
  for (const VOQUnicodeString& source : sources) named.insert(Canonical(source));
  for (const VOQUnicodeString& path : temporaries) {
    const std::string canonical = Canonical(path);
    if (canonical.empty() || named.count(canonical)) continue;
    if (!VOQSysTemporaryDirectory::IsMadeHere(path.str(), VOQCldImportCopyOwner)) continue;
    if (SUCCEEDED(_VOQFileAccess(path.ConvertToChar(), 0, 0))) _VOQDeleteFile(path.ConvertToChar());
  }
}

}  // namespace

VOQTrnGeolocatedImportFtrBuild::VOQTrnGeolocatedImportFtrBuild()
    : VOQCldFtrBaseBuild("VOQTrnGeolocatedImportUICmd", true) {}

VOQTrnGeolocatedImportFtrBuild::~VOQTrnGeolocatedImportFtrBuild() = default;

VOQCldBody* VOQTrnGeolocatedImportFtrBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                         VOQUnicodeString& message) {
  statistics_.reset();
  if (!factory || !topData) return nullptr;
  VOQGeoFactoryProtected* modeler = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  if (!modeler) return nullptr;
  VOQITrnGeolocatedImport_var geolocation = this;
  Placement place;
  place.services = VOQGetGLServices();
  if (!geolocation || !place.services) return nullptr;
  bool moved = false;
  if (!ReadPlacement(geolocation, VOQCldTolerance::GetTolerance(factory), place, moved, message)) return nullptr;

  TerrainContext context;
  VOQICldImport_var import = this;
  if (!import) return nullptr;
  ImportSettings settings;
  if (!ReadImportSettings(import, settings, message)) return nullptr;

  auto statistics = std::make_unique<VOQList<VOQUnicodeString>>();
  statistics->Append(VOQUnicodeString(" "));
  statistics->Append(Statistic("Title"));
  statistics->Append(Statistic("Format") + settings.format);
  FileImport files(import, modeler, settings, place, moved, *statistics, message);
  import->GetEngineOptions(files.engineNames, files.engineValues);

  // The body made so far goes when the import fails, also when an error of another class than
  // VOQError passes on; the importers and the import's copies go on every path.
  VOQScopeGuard removeBody([&files] {
    if (files.body)
      if (VOQGeoFactory* container = files.body->GetFactory()) container->Remove(files.body, 0);
  });
  HRESULT status = S_OK;
  {
    VOQListPtrVOQCldImporter importers;
    VOQScopeGuard deleteImporters([&importers, &import] {
      for (VOQCldImporter* importer : importers) delete importer;
      importers.RemoveAll();
      DeleteTemporaries(import);
    });
    VOQTry {
      VOQTrnImportServices::GetListImporter(import, importers, files.paths, files.names);
      for (int i = 1; i <= importers.Size() && SUCCEEDED(status); ++i)
        if (VOQCldImporter* importer = importers[i]) status = files.File(i, importer);
    }
    VOQCatch(VOQError, error) {
      message = VOQUnicodeString(error->GetMessageText());
      status = E_FAIL;
    }
    VOQEndTry;
    VOQCldGenServices::CollectImportInfo(GetFeature(), *statistics, files.body);
  }
  context.Release();
  if (FAILED(status)) return nullptr;
  removeBody.Dismiss();
  statistics_ = std::move(statistics);
  if (VOQICldFeatToCmdGateway_var gateway = this) {
    VOQListPtrVOQBaseUnknown lines;
    // The command reads the pointers back as the VOQUnicodeString lines they are.
    for (VOQUnicodeString& line : *statistics_) lines.Append(reinterpret_cast<VOQBaseUnknown*>(&line));
    gateway->SendToCommand(lines);
  }
  return files.body;
}
