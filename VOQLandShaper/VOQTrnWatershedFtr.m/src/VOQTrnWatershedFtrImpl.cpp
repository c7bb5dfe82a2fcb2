#include "VOQTrnWatershedFtrImpl.h"

#include <algorithm>
#include <new>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldGenServices.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQTrnWatershedServices.h"

VOQModuleClass(VOQTrnWatershedFtrImpl, VOQITrnWatershed, "TrnWatershed", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnWatershed, VOQTrnWatershedFtrImpl)

        namespace {
  constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrImpl";
  const VOQUnicodeString kNoParmName;

  // Reports the unexpected state met at `line` and answers `hr`.
  HRESULT Reported(int line, HRESULT hr) {
    __OmyAssertionFailed(kSource, line);
    return hr;
  }
  // The report threshold of a new computation's callback, percent.
  constexpr double kReportThreshold = 0.1;

  // "Colors" while unset: Waterdrop, Valley, Ridge, Slope.
  constexpr std::array<int, 12> kDefaultColors = {0, 100, 161, 100, 149, 237, 255, 165, 79, 255, 232, 9};

  // The 0-based position of a type's triple in "Colors"; -1 for a type without colour.
  int ColorPosition(WatershedType type) {
    switch (type) {
      case WatershedType_Waterdrop:
        return 0;
      case WatershedType_Valley:
        return 3;
      case WatershedType_Ridge:
        return 6;
      case WatershedType_Slope:
        return 9;
      default:
        return -1;
    }
  }

  // Calls `visit` with the water-drop scans of a body in body order, while it answers true; the
  // scans met without watershed attribute are reported and skipped.
  template <class Visit>
  void VisitWaterDrops(VOQCldBody * body, Visit visit) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldScan::TypeCode, 0);
    for (VOQCldCell* cell : cells) {
      auto* scan = dynamic_cast<VOQCldScan*>(cell);
      WatershedType type = WatershedType_Undefined;
      if (!scan || !VOQTrnWatershedCells::TypeOf(scan, type)) {
        __OmyAssertionFailed(kSource, __LINE__);
        continue;
      }
      if (type == WatershedType_Waterdrop && !visit(scan)) return;
    }
  }
}  // namespace

VOQTrnWatershedFtrImpl::VOQTrnWatershedFtrImpl() = default;

VOQTrnWatershedFtrImpl::~VOQTrnWatershedFtrImpl() {
  if (VOQTrnWatershedFtrCallBack* callback = std::exchange(callback_, nullptr)) callback->Release();
  DropComputations();
  pathScans_.clear();
  basinStyles_.clear();
  waterPaths_.clear();
}

void VOQTrnWatershedFtrImpl::DropComputations() {
  // The engine uses the merger and the sets: it goes first.
  waterDropEngine_ = nullptr;
  merger_.reset();
  segmentationOperator_.reset();
  workingSet_.reset();
  unmergedSet_.reset();
}

template <class Access>
HRESULT VOQTrnWatershedFtrImpl::WithAttribute(const char* name, Access access) {
  VOQISpecAttrAccess_var attributes;
  VOQISpecAttrKey_var key;
  if (!Attribute(name, attributes, key)) return E_FAIL;
  return access(attributes.get(), key.get());
}

bool VOQTrnWatershedFtrImpl::Attribute(const char* name, VOQISpecAttrAccess_var& access, VOQISpecAttrKey_var& key,
                                       bool report) {
  access = this;
  if (access) key.Attach(access->GetAttrKey(name));
  if (access && key) return true;
  if (report) __OmyAssertionFailed(kSource, __LINE__);
  return false;
}

VOQCldBody* VOQTrnWatershedFtrImpl::ResultBody() { return VOQCldGenServices::GetCldBody(VOQISpecObject_var(this)); }

// --- Attributes ------------------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::GetTerrain(VOQISpecObject_var& terrain) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Terrain", access, key)) return E_FAIL;
  VOQISpecObject_var value;
  if (FAILED(VOQCivilFtrAttrManager::GetSpecObject(access.get(), key.get(), value))) return Reported(__LINE__, E_FAIL);
  if (!value) return E_FAIL;
  terrain = value;
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetTerrain(const VOQISpecObject_var& terrain) {
  HRESULT hr = E_FAIL;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (Attribute("Terrain", access, key)) hr = VOQCivilFtrAttrManager::SetSpecObject(access.get(), key.get(), terrain);
  // Nothing derived from another terrain may outlive the change.
  DropComputations();
  ClearBasinMaps();
  ClearWaterPaths();
  return hr;
}

HRESULT VOQTrnWatershedFtrImpl::GetExtendedMode(unsigned char& extended) {
  return WithAttribute("ExtendedMode", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return VOQCldFeatAttrManager::GetBoolean(a, k, extended);
  });
}

HRESULT VOQTrnWatershedFtrImpl::SetExtendedMode(const unsigned char& extended) {
  return WithAttribute("ExtendedMode", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return VOQCldFeatAttrManager::SetBoolean(a, k, kNoParmName, extended != 0);
  });
}

HRESULT VOQTrnWatershedFtrImpl::GetDisplayMode(unsigned short& mode) {
  mode = 1;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (Attribute("DisplayMode", access, key)) mode = access->GetOctet(key.get());
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetDisplayMode(const unsigned short& mode) {
  return WithAttribute("DisplayMode", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return a->SetOctet(k, static_cast<unsigned char>(mode & 0xFFu));
  });
}

HRESULT VOQTrnWatershedFtrImpl::GetDouble(const char* name, double& value) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute(name, access, key)) return E_FAIL;
  value = access->GetDouble(key.get());
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetDouble(const char* name, double value) {
  return WithAttribute(name, [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return VOQCldFeatAttrManager::SetDouble(a, k, kNoParmName, value);
  });
}

HRESULT VOQTrnWatershedFtrImpl::GetMaximumExtensionLength(double& length) {
  return GetDouble("MaximumExtensionLength", length);
}
HRESULT VOQTrnWatershedFtrImpl::SetMaximumExtensionLength(const double& length) {
  return SetDouble("MaximumExtensionLength", length);
}
HRESULT VOQTrnWatershedFtrImpl::GetMinimumExtensionCovering(double& covering) {
  return GetDouble("MinimumExtensionCovering", covering);
}
HRESULT VOQTrnWatershedFtrImpl::SetMinimumExtensionCovering(const double& covering) {
  return SetDouble("MinimumExtensionCovering", covering);
}
HRESULT VOQTrnWatershedFtrImpl::GetMinimumExtensionSlope(double& slope) {
  return GetDouble("MinimumExtensionSlope", slope);
}
HRESULT VOQTrnWatershedFtrImpl::SetMinimumExtensionSlope(const double& slope) {
  return SetDouble("MinimumExtensionSlope", slope);
}
HRESULT VOQTrnWatershedFtrImpl::GetDepthThreshold(double& depth) { return GetDouble("DepthThreshold", depth); }
HRESULT VOQTrnWatershedFtrImpl::SetDepthThreshold(const double& depth) { return SetDouble("DepthThreshold", depth); }
HRESULT VOQTrnWatershedFtrImpl::GetAreaThreshold(double& area) { return GetDouble("AreaThreshold", area); }
HRESULT VOQTrnWatershedFtrImpl::SetAreaThreshold(const double& area) { return SetDouble("AreaThreshold", area); }

HRESULT VOQTrnWatershedFtrImpl::GetDepthThresholdParm(VOQIZvrParm_var& parm) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("DepthThreshold", access, key)) return E_FAIL;
  const HRESULT hr = VOQCivilFeatureServices::GetZvrParm(access.get(), key.get(), parm);
  if (FAILED(hr)) return Reported(__LINE__, hr);
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetContributionInput(const VOQListValVOQISpecObject_var& inputs) {
  return WithAttribute("ContributionInput", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return VOQCivilFtrAttrManager::SetSpecObjectList(a, k, inputs);
  });
}

HRESULT VOQTrnWatershedFtrImpl::GetContributionInput(VOQListValVOQISpecObject_var& inputs) {
  return WithAttribute("ContributionInput", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    return VOQCivilFtrAttrManager::GetSpecObjectList(a, k, inputs, VOQISpecObject::ClassId());
  });
}

HRESULT VOQTrnWatershedFtrImpl::SetStartPointsWaterDrop(const VOQRawColldouble& points) {
  return WithAttribute("StartPointsWaterDrop",
                       [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) { return a->SetListOfDoubles(k, &points); });
}

HRESULT VOQTrnWatershedFtrImpl::GetStartPointsWaterDrop(VOQRawColldouble& points) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("StartPointsWaterDrop", access, key)) return E_FAIL;
  const std::unique_ptr<VOQRawColldouble> stored(access->GetListOfDoubles(key.get()));
  if (stored) points.Append(*stored);
  return S_OK;
}

// --- Colours ---------------------------------------------------------------------------------

bool VOQTrnWatershedFtrImpl::ReadColors(std::array<int, 12>& colors) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Colors", access, key)) return false;
  colors = kDefaultColors;
  const std::unique_ptr<VOQRawCollint> stored(access->GetListOfIntegers(key.get()));
  if (stored)
    for (int i = 0; i < std::min(stored->Size(), 12); ++i) colors[static_cast<std::size_t>(i)] = (*stored)[i + 1];
  return true;
}

HRESULT VOQTrnWatershedFtrImpl::GetColors(const WatershedType& type, std::vector<int>& rgb) {
  std::array<int, 12> colors{};
  if (!ReadColors(colors)) return E_FAIL;
  const int at = ColorPosition(type);
  if (at >= 0) rgb.insert(rgb.end(), colors.begin() + at, colors.begin() + at + 3);
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetColors(const WatershedType& type, std::vector<int> rgb) {
  const int at = ColorPosition(type);
  if (at < 0 || rgb.size() != 3) return E_FAIL;
  std::array<int, 12> colors{};
  if (!ReadColors(colors)) return E_FAIL;
  std::copy(rgb.begin(), rgb.end(), colors.begin() + at);
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  Attribute("Colors", access, key);
  const VOQRawCollint values(std::vector<int>(colors.begin(), colors.end()));
  return access->SetListOfIntegers(key.get(), &values);
}

HRESULT VOQTrnWatershedFtrImpl::GetWaterDropColor(unsigned char& red, unsigned char& green, unsigned char& blue) {
  red = 0;
  green = 100;
  blue = 161;
  VOQCldBody* body = ResultBody();
  if (!body) {
    red = waterDropColor_[0];
    green = waterDropColor_[1];
    blue = waterDropColor_[2];
    return S_OK;
  }
  VisitWaterDrops(body, [&](VOQCldScan* scan) {
    unsigned char hasColor = 0, hasName = 0;
    VOQUnicodeString name;
    VOQTrnFeatureServices::GetCellColorAndName(scan, red, green, blue, hasColor, name, hasName);
    return false;
  });
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetWaterDropColor(unsigned char red, unsigned char green, unsigned char blue,
                                                  unsigned char& found) {
  found = 0;
  if (VOQCldBody* body = ResultBody()) {
    VisitWaterDrops(body, [&](VOQCldScan* scan) {
      found = 1;
      if (FAILED(VOQTrnFeatureServices::SetCellColor(scan, red, green, blue))) __OmyAssertionFailed(kSource, __LINE__);
      return true;
    });
  }
  waterDropColor_ = {red, green, blue};
  return S_OK;
}

// --- Callback, water paths, basin check ------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::GetCallBack(VOQTrnWatershedFtrCallBack*& callback) {
  const VOQITrnWatershed_var self(this);
  if (!callback_) {
    void* memory = VOQBaseUnknown::operator new(sizeof(VOQTrnWatershedFtrCallBack));
    if (!memory) return E_OUTOFMEMORY;
    try {
      callback_ = ::new (memory) VOQTrnWatershedFtrCallBack(self, kReportThreshold);
    } catch (...) {
      VOQBaseUnknown::operator delete(memory);
      throw;
    }
  } else {
    callback_->Reinit(self, kReportThreshold);
  }
  callback = callback_;
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::Interrupt() {
  if (callback_) callback_->Interrupt();
  return S_OK;
}

void VOQTrnWatershedFtrImpl::ClearWaterPaths() {
  waterPaths_.clear();
  VOQRawColldouble points;
  GetStartPointsWaterDrop(points);
  if (points.Size() > 0) SetStartPointsWaterDrop(VOQRawColldouble());
}

HRESULT VOQTrnWatershedFtrImpl::AddWaterPath(const VOQTrnWaterPath& path) {
  waterPaths_.push_back(path);
  return S_OK;
}

const std::vector<VOQTrnWaterPath>* VOQTrnWatershedFtrImpl::GetWaterPaths() { return &waterPaths_; }

HRESULT VOQTrnWatershedFtrImpl::CheckBasinAttributes() {
  VOQCldBody* body = ResultBody();
  if (!body) return E_FAIL;
  VOQListPtrVOQCldCell polygons;
  body->GetAllCells(polygons, VOQCldPolygon::TypeCode, 1);
  bool incomplete = false;
  for (VOQCldCell* cell : polygons) {
    const VOQTrnWatershedAttributes* attribute = VOQTrnWatershedCells::AttributeOf(cell);
    if (!attribute) return Reported(__LINE__, E_UNEXPECTED);
    WatershedType type = WatershedType_Undefined;
    double area = 0.0, perimeter = 0.0, depth = 0.0;
    attribute->GetWatershedType(type);
    attribute->GetAreaAttribute(area);
    attribute->GetPerimeterAttribute(perimeter);
    attribute->GetDepthAttribute(depth);
    // Bits 0x01 and 0x04 mark the basins among the polygons (type 5); catchment areas (10)
    // have neither.
    if ((type & 0x05) != 0 && area == 0.0 && perimeter == 0.0 && depth == 0.0) {
      incomplete = true;
      break;
    }
  }
  if (incomplete) VOQISpecObject_var(this)->SetUpToDate(false);
  return S_OK;
}

// --- Sets, operators and basin maps ----------------------------------------------------------

VOQTrnWatershedFtrSetOfBasins* VOQTrnWatershedFtrImpl::GetMergedSetOfBasins() { return workingSet_.get(); }
VOQTrnWatershedFtrSetOfBasins* VOQTrnWatershedFtrImpl::GetSetOfBasins() { return unmergedSet_.get(); }

void VOQTrnWatershedFtrImpl::ClearSetsOfBasins() {
  workingSet_.reset();
  unmergedSet_.reset();
}

void VOQTrnWatershedFtrImpl::GetSegmentationOperator(VOQPolyWatershedSegmentationOperator*& op) {
  op = segmentationOperator_.get();
}

void VOQTrnWatershedFtrImpl::GetMergerOperator(VOQPolyBasinMergerOperator*& op) { op = merger_.get(); }

void VOQTrnWatershedFtrImpl::ClearBasinMaps() {
  pathScans_.clear();
  basinStyles_.clear();
}

void VOQTrnWatershedFtrImpl::SetSegmentationMode(unsigned char mode) { segmentationMode_ = mode; }

void VOQTrnWatershedFtrImpl::SetBasinName(VOQCldPolygon* basin, const VOQUnicodeString& name) {
  const VOQMathPoint low = VOQTrnWatershedServices::GetMinPointOfCldPolygon(basin);
  basinStyles_[{low.GetX(), low.GetY(), low.GetZ()}].name = name;
}

void VOQTrnWatershedFtrImpl::SetBasinColor(VOQCldPolygon* basin, unsigned char red, unsigned char green,
                                           unsigned char blue) {
  const VOQMathPoint low = VOQTrnWatershedServices::GetMinPointOfCldPolygon(basin);
  basinStyles_[{low.GetX(), low.GetY(), low.GetZ()}].color = {red, green, blue};
}

// --- Computations of the segmentation control, the water-drop engine and the XML report -----
// (not built yet: they answer E_NOTIMPL and change nothing)

HRESULT VOQTrnWatershedFtrImpl::ComputeSegmentation(VOQTrnWatershedFtrCallBack*) { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::CreateSegmentation(VOQCldBody*&) { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::DropWater(const VOQMathLine&, unsigned char, unsigned char, unsigned char,
                                          VOQCldBody*) {
  return E_NOTIMPL;
}
HRESULT VOQTrnWatershedFtrImpl::ComputeWaterDrops(unsigned char, unsigned char, unsigned char, VOQCldBody*) {
  return E_NOTIMPL;
}
void VOQTrnWatershedFtrImpl::GetLastWaterDrop(VOQCldScan*&, unsigned char&, unsigned char&) {}
HRESULT VOQTrnWatershedFtrImpl::ShowLongestPath(VOQCldPolygon*, unsigned char) { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::GetLongestPathColor(VOQCldPolygon*, unsigned char&, unsigned char&, unsigned char&) {
  return E_NOTIMPL;
}
HRESULT VOQTrnWatershedFtrImpl::ComputeLongestPath(VOQCldPolygon*, VOQCldScan*&, int&) { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::CollectExistingBasinResults() { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::XMLExport(const VOQUnicodeString&, const std::vector<VOQCldPolygon_var>&,
                                          const std::vector<VOQCldPolygon_var>&) {
  return E_NOTIMPL;
}
HRESULT VOQTrnWatershedFtrImpl::GetLongestPathLength(int, double&) { return E_NOTIMPL; }
HRESULT VOQTrnWatershedFtrImpl::CreateWaterDropEngine() { return E_NOTIMPL; }
