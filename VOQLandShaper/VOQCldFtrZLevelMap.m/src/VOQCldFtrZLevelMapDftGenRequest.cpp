// The Z-level map's generation request: registration, test mode, the temporary geometry of a
// generation and its release. The texts are in VOQCldFtrZLevelMapDftGenRequestTexts.cpp.
#include "VOQCldFtrZLevelMapDftGenRequest.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "VOQAssert.h"
#include "VOQBody.h"
#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldDftGenServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldScan.h"
#include "VOQCldTopPortage.h"
#include "VOQDftGVSToolbox.h"
#include "VOQDocument.h"
#include "VOQICldZLevelMap.h"
#include "VOQIDftGenRequest.h"
#include "VOQIDftPublicGenRequest.h"
#include "VOQISpecObject.h"
#include "VOQMfAlgoConfigServices.h"
#include "VOQRecord.h"
#include "VOQSystemServices.h"
#include "VOQTopData.h"
#include "VOQZEKOutput.h"

VOQModuleClass(VOQCldFtrZLevelMapDftGenRequest, VOQBaseUnknown, "VOQCldZLevelMap", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQIDftGenRequest, VOQCldFtrZLevelMapDftGenRequest)
VOQRegisterTIEchain(VOQIDftPublicGenRequest, VOQCldFtrZLevelMapDftGenRequest)

namespace {

constexpr const char* kSource = "VOQCldFtrZLevelMap.m/src/VOQCldFtrZLevelMapDftGenRequest";
constexpr int kMajor = 1;  // LevelType of a major curve; any other value is minor

// The environment variable that the host's UI test runs set, and the recorder they run
// under, each read once for the process.
bool UvtInput() {
  static const bool set = VOQGetEnv("QTB_UVT_IN") != nullptr;
  return set;
}
VOQRecord* Recorder() {
  static VOQRecord* recorder = VOQRecord::GetMain();
  return recorder;
}

// True when the environment variable is set and no recorder is replaying or capturing; a missing
// recorder counts as neither. GetTmpGeometryImpl then leaves the single points out of its results.
bool ReadTestMode() {
  if (!UvtInput()) return false;
  const VOQRecord* recorder = Recorder();
  return !recorder || (!recorder->IsReplay() && !recorder->IsCapture());
}

// A polyline with the colour that held when it was made, kept because the running colour of its
// kind may change at a later curve.
struct Curve {
  VOQBody* body;
  int rgb[3];
};

}  // namespace

// Walks from the feature to its container, document and geometric factory. If a link is missing,
// factory_ stays null, and ReleaseTmpGeomety then answers E_UNEXPECTED.
VOQCldFtrZLevelMapDftGenRequest::VOQCldFtrZLevelMapDftGenRequest() : testMode_(ReadTestMode()) {
  VOQISpecObject_var feature = GetImpl();
  VOQIContainer_var container = feature ? feature->GetFeatContainer() : nullptr;
  auto* part = container ? dynamic_cast<VOQDocument*>(container->GetDocument()) : nullptr;
  auto* factory = part ? dynamic_cast<VOQGeoFactory*>(part->GetGeometricFactory()) : nullptr;
  if (!factory) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  factory_ = factory;
}

VOQCldFtrZLevelMapDftGenRequest::~VOQCldFtrZLevelMapDftGenRequest() { factory_ = nullptr; }

// Finds what to add to a level's index to reach its cell. 5 types with 5 cells give offset 0; 5
// types with 10 cells give 5, so level 1 goes with cell 6. 5 types with 8 cells fail, as half is
// 4, and offset is left as given.
HRESULT VOQCldFtrZLevelMapDftGenRequest::PairScanCells(int nbLevelTypes, int nbScanCells, int& offset) {
  if (nbLevelTypes == nbScanCells) {
    offset = 0;
    return S_OK;
  }
  const int half = nbScanCells / 2;
  if (nbLevelTypes != half) return E_FAIL;
  offset = half;
  return S_OK;
}

// Two display contexts, each with its own flag for the element: when both are on, one flag is
// enough; when neither is, the caller's default decides.
bool VOQCldFtrZLevelMapDftGenRequest::Shown(bool first, bool second, bool inFirst, bool inSecond, bool neither) {
  if (first && second) return inFirst || inSecond;
  if (first) return inFirst;
  if (second) return inSecond;
  return neither;
}

void VOQCldFtrZLevelMapDftGenRequest::ReadSwitch(const char* key, bool& value, VOQIDftGenParamAccess* access) {
  // Read into a copy, so a failed read cannot disturb the value already held.
  bool read = value;
  if (SUCCEEDED(VOQDftGVSToolbox::GetGVSAttribute(VOQString(key), read, nullptr, access))) value = read;
}

// Builds the temporary bodies of one generation and describes them in an array. Styles are settled
// first, then levels are paired with cells, then bodies are created and noted in the three member
// lists, and last the results are filled. The array is new for the caller; the bodies stay in the
// factory until ReleaseTmpGeomety or the next generation removes them.
HRESULT VOQCldFtrZLevelMapDftGenRequest::GetTmpGeometryImpl(const VOQDftGenContext* context,
                                                            VOQDftGenResult** results, int* count) {
  VOQZEKOutput::GetOut() << "VOQCldFtrZLevelMapDftGenRequest::GetTmpGeometryImpl" << "\n";
  if (!results || !count) return E_INVALIDARG;
  VOQISpecObject_var feature = GetImpl();
  VOQICldZLevelMap_var map = GetImpl();
  VOQGeoFactory_var factory = VOQCldGenServices::GetGeoFactory(feature);
  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
  if (!map || !factory || !body) return E_FAIL;
  // A generation that the drafting did not release leaves its bodies to this one.
  if (factory_ && (tmpGeometry_.Size() || spotPoints_.Size() || labelAnchors_.Size())) ReleaseTmpGeomety();

  // Sized 15 so that the indices run from 1 to 14 like the arguments; f[0] is not used.
  bool f[15] = {};
  HRESULT status = map->GetDisplayFlags(f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                                        f[13], f[14]);
  if (FAILED(status)) return status;
  // The curves and spot points are drawn when neither display context is on.
  bool majors = Shown(f[1], f[2], f[3], f[4], true);
  bool minors = Shown(f[1], f[2], f[5], f[6], true);
  bool spots = Shown(f[1], f[2], f[11], f[12], true);

  // Starting values; the feature's settings come next and the drafting access last, so the later
  // successful read prevails.
  int majorThickness = 2, minorThickness = 1, majorLineType = 1, minorLineType = 1;
  map->GetMajorScansThickness(majorThickness);
  map->GetMinorScansThickness(minorThickness);
  int major[3] = {-1, -1, -1}, minor[3] = {-1, -1, -1}, spot[3] = {-1, -1, -1};
  map->GetMajorPlaneColor(major[0], major[1], major[2]);
  map->GetMinorPlaneColor(minor[0], minor[1], minor[2]);
  int colorMap = -1;
  map->GetAnnotColorMapMode(colorMap);
  map->GetPeaksTextColor(spot[0], spot[1], spot[2]);

  VOQIDftGenParamAccess_var access;
  access.Attach(VOQCldDftGenServices::GetNewGenParamAccess(context, feature));
  bool hideInside = false;
  if (access) {
    VOQString name;
    access->GetName(name);
    VOQZEKOutput::GetOut() << "VOQIDftGenParamAccess Name = " << name.str() << "\n";
    VOQIDftGenParamAccess* a = access.get();
    ReadSwitch("HideZLevelInsideConstruction", hideInside, a);
    ReadSwitch("MajorZLevelCurve.Display", majors, a);
    ReadSwitch("MinorZLevelCurve.Display", minors, a);
    ReadSwitch("ZLevelPeaks.Display", spots, a);
    VOQDftGVSToolbox::GetGVSAttribute("MajorZLevelCurve.Linetype", majorLineType, nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MajorZLevelCurve.Thickness", majorThickness, nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MinorZLevelCurve.Linetype", minorLineType, nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MinorZLevelCurve.Thickness", minorThickness, nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MajorZLevelCurve.Color", major[0], major[1], major[2], nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("MinorZLevelCurve.Color", minor[0], minor[1], minor[2], nullptr, a);
    VOQDftGVSToolbox::GetGVSAttribute("ZLevelPeaks.Font.Color", spot[0], spot[1], spot[2], nullptr, a);
  }

  VOQRawCollint levelTypes;
  map->GetLevelType(levelTypes);
  VOQListPtrVOQCldCell scans;
  body->GetAllCells(scans, VOQCldScan::TypeCode, 0);
  int offset = 0;
  // Checked before this call creates a body, so a mismatch adds nothing to release.
  if (FAILED(PairScanCells(levelTypes.Size(), scans.Size(), offset))) return E_FAIL;

  // Recorded on every polyline (VOQCldDftGenServices::CreatePolylineFromScan): the largest
  // value of the spot-point list, on XY-plane views asked to hide curves inside constructions.
  double limit = 0.0;
  if (hideInside && VOQCldDftGenServices::IsZLevelXYPlane(context)) {
    VOQRawColldouble location;
    map->GetPeaksLocation(location);
    if (location.Size()) limit = *std::max_element(location.begin(), location.end());
  }

  // The configuration lives as long as the topological data made from it.
  VOQSoftwareConfiguration* made = nullptr;
  int level = 0;
  VOQMfAlgoConfigServices::GetConfiguration(feature, made, level);
  const std::unique_ptr<VOQSoftwareConfiguration> configuration(made);
  if (!configuration) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Declared after the configuration and so destroyed before it, which keeps its configuration
  // valid to the end.
  VOQTopData topData(configuration.get());

  VOQBody* spotBody = nullptr;
  int peaksSymbol = -1;
  if (spots) {
    VOQRawColldouble location;
    VOQRawCollint types;
    map->GetPeaksLocation(location);
    map->GetPeaksType(types);
    map->GetPeaksSymbol(peaksSymbol);
    // Three values of PeaksLocation per PeaksType entry, or no spot point at all (as the 3D
    // display has it).
    if (types.Size() && location.Size() >= 3 * types.Size()) {
      spotBody = VOQBody::Create(factory.get());
      if (!spotBody) {
        __OmyAssertionFailed(kSource, __LINE__);
        return E_UNEXPECTED;
      }
      // Listed at once, so that a failure below still leaves it to the release.
      tmpGeometry_.Append(spotBody);
      for (int k = 1; k <= types.Size(); ++k) {
        // An entry of type 0 gets no point, but it still takes up three values of the location
        // list.
        if (types[k] == 0) continue;
        // The lists count from 1: entry k = 2 reads values 4, 5 and 6.
        const VOQMathPoint p(location[3 * k - 2], location[3 * k - 1], location[3 * k]);
        VOQBody* point = VOQCldTopPortage::CreateTopPoint(factory.get(), &topData, p);
        if (!point) {
          __OmyAssertionFailed(kSource, __LINE__);
          continue;
        }
        spotPoints_.Append(point);
        // A second body for the same point: the first stays single in spotPoints_, while this one
        // goes into spotBody, which is drawn as a whole.
        VOQBody* gathered = VOQCldTopPortage::CreateTopPoint(factory.get(), &topData, p);
        if (!gathered) {
          __OmyAssertionFailed(kSource, __LINE__);
          continue;
        }
        VOQCldDftGenServices::AddDomainAndRemoveBody(factory.get(), gathered, spotBody);
      }
    }
  }

  VOQRawColldouble anchorX, anchorY, levels;
  VOQRawCollint annotLevel;
  map->GetAnnotAnchorX(anchorX);
  map->GetAnnotAnchorY(anchorY);
  map->GetLevel(levels);
  map->GetAnnotLevel(annotLevel);
  // The three lists run in parallel, one entry per label, so unequal sizes would pair labels with
  // wrong coordinates.
  if (annotLevel.Size() != anchorX.Size() || annotLevel.Size() != anchorY.Size()) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  for (int i = 1; i <= annotLevel.Size(); ++i) {
    const int l = annotLevel[i];
    // l is a position from 1 in levels, which supplies the altitude of the anchor: with levels 10
    // and 20, l = 2 puts it at 20. An index out of range ends the generation, and the bodies made
    // so far stay in the member lists for the release.
    if (l < 1 || l > levels.Size()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return E_UNEXPECTED;
    }
    VOQBody* anchor =
        VOQCldTopPortage::CreateTopPoint(factory.get(), &topData, VOQMathPoint(anchorX[i], anchorY[i], levels[l]));
    if (anchor) labelAnchors_.Append(anchor);
    else __OmyAssertionFailed(kSource, __LINE__);
  }

  std::vector<Curve> majorCurves, minorCurves;
  // The running colour of each kind. They start from the settings and are replaced as coloured
  // cells are met, separately for major and minor.
  int currentMajor[3] = {major[0], major[1], major[2]}, currentMinor[3] = {minor[0], minor[1], minor[2]};
  for (int i = 1; i <= levelTypes.Size(); ++i) {
    const bool isMajor = levelTypes[i] == kMajor;
    if (!(isMajor ? majors : minors)) continue;
    const int c = i + offset;
    VOQBody* polyline = VOQCldDftGenServices::CreatePolylineFromScan(scans, c, factory.get(), limit);
    if (!polyline) continue;
    // A pointer into the kind's running colour, so what is written below lasts beyond this pass.
    int* current = isMajor ? currentMajor : currentMinor;
    // Coloured by altitude: the cell's own colour becomes the kind's, for this curve and the
    // next ones of the kind whose cell has none.
    const VOQCldCellAttributes* attributes = colorMap != 0 ? VOQCldCellAttributes::GetCellAttributes(scans[c], 0) : nullptr;
    unsigned char r = 0, g = 0, b = 0;
    if (attributes && attributes->GetCellColor(r, g, b)) {
      current[0] = r;
      current[1] = g;
      current[2] = b;
    }
    (isMajor ? majorCurves : minorCurves).push_back(Curve{polyline, {current[0], current[1], current[2]}});
    tmpGeometry_.Append(polyline);
  }

  // Must equal the number of entries filled below: tmpGeometry_ holds the curves and spotBody, the
  // other lists the single points. 3 major and 4 minor curves, spotBody, 6 spot points and 2
  // anchors give 8 + 8 = 16, or 8 in test mode.
  const int n = tmpGeometry_.Size() + (testMode_ ? 0 : spotPoints_.Size() + labelAnchors_.Size());
  *count = n;
  *results = nullptr;
  // Nothing to draw is a success, with a count of 0 and a null array.
  if (n == 0) return status;
  VOQDftGenResult* out = new VOQDftGenResult[static_cast<std::size_t>(n)];
  int k = 0;
  // k is captured by reference and runs on through the blocks below, so the results come as major
  // curves, minor curves, spotBody and then single points.
  const auto curves = [&](const std::vector<Curve>& list, int lineType, int thickness) {
    for (const Curve& curve : list) {
      VOQDftGenResult& r = out[k++];
      r.SetBody(curve.body);
      r.SetGeoFactory(factory.get());
      r.SetColor(curve.rgb[0], curve.rgb[1], curve.rgb[2], 0);
      r.SetLineType(lineType, 0);
      r.SetThickness(thickness, 0);
      r.DefineBodyDimensionFilter(1, 1);
    }
  };
  curves(majorCurves, majorLineType, majorThickness);
  curves(minorCurves, minorLineType, minorThickness);
  if (spotBody) {
    VOQDftGenResult& r = out[k++];
    r.SetBody(spotBody);
    r.SetGeoFactory(factory.get());
    r.SetLineType(majorLineType, 0);
    r.SetThickness(majorThickness, 0);
    r.SetColor(spot[0], spot[1], spot[2], 0);
    VOQVisPropertiesValues symbol;
    symbol.SetSymbol(peaksSymbol);
    symbol.SetColor(spot[0], spot[1], spot[2], 0);
    r.SetVisProperties(symbol);
    r.DefineBodyDimensionFilter(1, 1);
  }
  // In test mode the points exist and are released like the others, but are not reported, in step
  // with the count above.
  if (!testMode_) {
    for (const VOQListPtrVOQGeometry* list : {&spotPoints_, &labelAnchors_})
      for (VOQGeometry* point : *list) {
        VOQDftGenResult& r = out[k++];
        r.SetBody(dynamic_cast<VOQBody*>(point));
        r.SetGeoFactory(factory.get());
        r.DefineBodyDimensionFilter(1, 1);
      }
  }
  *results = out;
  return status;
}

// Removes the bodies through the factory found by the constructor. A second call finds the lists
// empty and still answers S_OK.
HRESULT VOQCldFtrZLevelMapDftGenRequest::ReleaseTmpGeomety() {
  VOQZEKOutput::GetOut() << "VOQCldFtrZLevelMapDftGenRequest::ReleaseTmpGeomety" << "\n";
  if (!factory_) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  RemoveTmpGeometry(factory_, tmpGeometry_);
  RemoveTmpGeometry(factory_, spotPoints_);
  RemoveTmpGeometry(factory_, labelAnchors_);
  return S_OK;
}

// Removes what the factory still holds and then empties the list, so no pointer to a removed body
// remains in it. Entries the factory no longer contains are dropped as well.
HRESULT VOQCldFtrZLevelMapDftGenRequest::RemoveTmpGeometry(VOQGeoFactory_var& factory, VOQListPtrVOQGeometry& list) {
  if (!factory) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The stand-in's topological cells are parts of their body, not geometry of the factory:
  // removing the body takes them. A body that the factory no longer holds is gone already.
  for (VOQGeometry* geometry : list)
    if (geometry && factory->Contains(geometry)) factory->Remove(geometry, 1);
  list.RemoveAll();
  list.data().shrink_to_fit();
  return S_OK;
}
