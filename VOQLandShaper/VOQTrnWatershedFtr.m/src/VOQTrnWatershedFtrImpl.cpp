/*
 * Stores a watershed feature's settings as attributes of the feature and keeps its computed
 * results in memory beside them. ComputeSegmentation fills a working set and an unmerged set of
 * basins together; CreateSegmentation merges the working set into a result body at the depth
 * threshold, then renews the kept merger and the water-drop engine. That engine serves the drops
 * and the longest paths, while the basin maps carry names, colours and path scans from one result
 * to the next under point keys. The computations share one callback for progress and interruption,
 * so GetCallBack has to come before CreateSegmentation when no segmentation exists yet. Changing
 * the terrain discards the results but not the callback.
 */
#include "VOQTrnWatershedFtrImpl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldTolerance.h"
#include "VOQI3DGeoVisu.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQPolyDropSegment.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnPolyPtr.h"
#include "VOQTrnWaterPath.h"
#include "VOQTrnWatershedBasinsMerger.h"
#include "VOQTrnWatershedCells.h"
#include "VOQTrnWatershedFtrCallBack.h"
#include "VOQSysDynamicCast.h"
#include "VOQTrnWatershedFtrXMLExporter.h"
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

  // The colour of a longest-path scan's representation.
  constexpr std::array<unsigned char, 3> kLongestPathColor = {90, 191, 255};

  // "Colors" while unset: Waterdrop, Valley, Ridge, Slope.
  constexpr std::array<int, 12> kDefaultColors = {0, 100, 161, 100, 149, 237, 255, 165, 79, 255, 232, 9};

  // The 0-based position of a type's triple in "Colors"; -1 for a type without colour.
  int ColorPosition(WatershedType type) {
    // The position is that of the first of three consecutive entries: Ridge gives 6, so its
    // default triple is entries 6 to 8 of kDefaultColors, 255, 165, 79.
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
      // The cast is tested first, so TypeOf is not asked about a cell that is no scan.
      if (!scan || !VOQTrnWatershedCells::TypeOf(scan, type)) {
        __OmyAssertionFailed(kSource, __LINE__);
        continue;
      }
      // Scans of other types do not reach `visit`; an answer of false ends the whole walk, which
      // is how GetWaterDropColor stops at the first drop.
      if (type == WatershedType_Waterdrop && !visit(scan)) return;
    }
  }
}  // namespace

VOQTrnWatershedFtrImpl::VOQTrnWatershedFtrImpl() = default;

VOQTrnWatershedFtrImpl::~VOQTrnWatershedFtrImpl() {
  // The member is emptied before the release, so code reached from Release finds no callback here.
  if (VOQTrnWatershedFtrCallBack* callback = std::exchange(callback_, nullptr)) callback->Release();
  DropComputations();
  basinMaps_.Clear();
  waterPaths_.clear();
}

// Frees what was computed from the terrain's mesh. The basin maps, the water paths and the
// callback stay, so a caller that changes the terrain has to clear the first two itself, as
// SetTerrain does.
void VOQTrnWatershedFtrImpl::DropComputations() {
  // The engine uses the merger and the sets: it goes first.
  waterDropEngine_ = nullptr;
  merger_.reset();
  segmentationOperator_.reset();
  workingSet_.reset();
  unmergedSet_.reset();
}

// Runs `access` on the named attribute and passes its result on; a missing attribute gives E_FAIL
// without calling it. The two handles live in this frame, so `access` must not keep the raw
// pointers it receives.
template <class Access>
HRESULT VOQTrnWatershedFtrImpl::WithAttribute(const char* name, Access access) {
  VOQISpecAttrAccess_var attributes;
  VOQISpecAttrKey_var key;
  if (!Attribute(name, attributes, key)) return E_FAIL;
  return access(attributes.get(), key.get());
}

// Both the access handle and the key must be valid for success. A caller that expects the
// attribute to be missing at times can pass `report` as false to avoid the assertion report.
bool VOQTrnWatershedFtrImpl::Attribute(const char* name, VOQISpecAttrAccess_var& access, VOQISpecAttrKey_var& key,
                                       bool report) {
  access = this;
  if (access) key.Attach(access->GetAttrKey(name));
  if (access && key) return true;
  if (report) __OmyAssertionFailed(kSource, __LINE__);
  return false;
}

// The body is looked up again on each call instead of being kept, because an update can replace
// it. Callers have to handle null, the state of a feature without a result.
VOQCldBody* VOQTrnWatershedFtrImpl::ResultBody() { return VOQCldGenServices::GetCldBody(VOQISpecObject_var(this)); }

// --- Attributes ------------------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::GetTerrain(VOQISpecObject_var& terrain) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Terrain", access, key)) return E_FAIL;
  // Read into a local first, so `terrain` keeps the caller's value on failure. An attribute that
  // holds no object is an ordinary E_FAIL, while a failing read is also reported.
  VOQISpecObject_var value;
  if (FAILED(VOQCivilFtrAttrManager::GetSpecObject(access.get(), key.get(), value))) return Reported(__LINE__, E_FAIL);
  if (!value) return E_FAIL;
  terrain = value;
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetTerrain(const VOQISpecObject_var& terrain) {
  // Starts as a failure so that a missing attribute is answered as one. The clean-up below runs
  // whatever the write gave: results are dropped even when the terrain could not be stored.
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
  // Mode 1 stands when the attribute is missing, and the answer is S_OK even then, so callers can
  // use the mode without testing the result.
  mode = 1;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (Attribute("DisplayMode", access, key)) mode = access->GetOctet(key.get());
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetDisplayMode(const unsigned short& mode) {
  return WithAttribute("DisplayMode", [&](VOQISpecAttrAccess* a, VOQISpecAttrKey* k) {
    // The attribute is a single octet, as GetDisplayMode reads it, so just the low byte is kept:
    // 0x0112 would be stored as 0x12.
    return a->SetOctet(k, static_cast<unsigned char>(mode & 0xFFu));
  });
}

// On failure `value` is left alone, so a caller that ignores the result must preset it, as
// CreateSegmentation does with 0.0.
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

// Appends to `points` and does not empty it first. An attribute without a list adds nothing and
// still gives S_OK, so callers test the size to learn whether start points exist.
HRESULT VOQTrnWatershedFtrImpl::GetStartPointsWaterDrop(VOQRawColldouble& points) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("StartPointsWaterDrop", access, key)) return E_FAIL;
  // The list returned by the attribute is owned here and freed at the end of the call.
  const std::unique_ptr<VOQRawColldouble> stored(access->GetListOfDoubles(key.get()));
  if (stored) points.Append(*stored);
  return S_OK;
}

// --- Colours ---------------------------------------------------------------------------------

bool VOQTrnWatershedFtrImpl::ReadColors(std::array<int, 12>& colors) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Colors", access, key)) return false;
  // The defaults go in first and the stored values over them, so a short list is completed: six
  // stored values replace Waterdrop and Valley and leave Ridge and Slope at their defaults. Values
  // after the twelfth are ignored. The stored list counts from 1, the array from 0.
  colors = kDefaultColors;
  const std::unique_ptr<VOQRawCollint> stored(access->GetListOfIntegers(key.get()));
  if (stored)
    for (int i = 0; i < std::min(stored->Size(), 12); ++i) colors[static_cast<std::size_t>(i)] = (*stored)[i + 1];
  return true;
}

// The triple is appended to `rgb`, which is not cleared. A type without colour adds nothing and
// still gives S_OK, whereas SetColors refuses such a type.
HRESULT VOQTrnWatershedFtrImpl::GetColors(const WatershedType& type, std::vector<int>& rgb) {
  std::array<int, 12> colors{};
  if (!ReadColors(colors)) return E_FAIL;
  const int at = ColorPosition(type);
  if (at >= 0) rgb.insert(rgb.end(), colors.begin() + at, colors.begin() + at + 3);
  return S_OK;
}

// Reads the whole list, replaces one triple and writes the twelve values back, so the first change
// of one type also stores the defaults of the others. Setting Valley to 1, 2, 3 on an unset
// attribute stores 0, 100, 161, 1, 2, 3, 255, 165, 79, 255, 232, 9.
HRESULT VOQTrnWatershedFtrImpl::SetColors(const WatershedType& type, std::vector<int> rgb) {
  const int at = ColorPosition(type);
  if (at < 0 || rgb.size() != 3) return E_FAIL;
  std::array<int, 12> colors{};
  if (!ReadColors(colors)) return E_FAIL;
  std::copy(rgb.begin(), rgb.end(), colors.begin() + at);
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  // The result needs no test: ReadColors has just found the same attribute.
  Attribute("Colors", access, key);
  const VOQRawCollint values(std::vector<int>(colors.begin(), colors.end()));
  return access->SetListOfIntegers(key.get(), &values);
}

HRESULT VOQTrnWatershedFtrImpl::GetWaterDropColor(unsigned char& red, unsigned char& green, unsigned char& blue) {
  // The Waterdrop defaults, for a body without any drop. Without a body the colour last given to
  // SetWaterDropColor is the answer instead.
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
    // The first drop speaks for the body; the others are not looked at.
    return false;
  });
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::SetWaterDropColor(unsigned char red, unsigned char green, unsigned char blue,
                                                  unsigned char& found) {
  // `found` tells whether the body had at least one drop, whatever became of the colouring. A scan
  // that refuses the colour is reported and the walk goes on to the next.
  found = 0;
  if (VOQCldBody* body = ResultBody()) {
    VisitWaterDrops(body, [&](VOQCldScan* scan) {
      found = 1;
      if (FAILED(VOQTrnFeatureServices::SetCellColor(scan, red, green, blue))) __OmyAssertionFailed(kSource, __LINE__);
      return true;
    });
  }
  // Remembered with or without a body, so that GetWaterDropColor can answer before there is a
  // result.
  waterDropColor_ = {red, green, blue};
  return S_OK;
}

// --- Callback, water paths, basin check ------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::GetCallBack(VOQTrnWatershedFtrCallBack*& callback) {
  // The pointer handed out is the feature's own, with no reference added for the caller. Asking
  // again while a computation runs resets its steps and forgets an interrupt request, so take the
  // callback once at the start and pass it along.
  const VOQITrnWatershed_var self(this);
  if (!callback_) {
    // Allocation and construction are separate so that a null allocation becomes E_OUTOFMEMORY. If
    // the constructor throws, the memory is given back and callback_ is still null, so the next
    // call tries again.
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

// Sets the request and returns at once; a running computation stops where it next asks
// IsInterrupted. Before the first GetCallBack there is nothing to stop, and that also counts as
// success.
HRESULT VOQTrnWatershedFtrImpl::Interrupt() {
  if (callback_) callback_->Interrupt();
  return S_OK;
}

void VOQTrnWatershedFtrImpl::ClearWaterPaths() {
  waterPaths_.clear();
  // The attribute is written just when it holds points, so clearing a feature that has none does
  // not modify it.
  VOQRawColldouble points;
  GetStartPointsWaterDrop(points);
  if (points.Size() > 0) SetStartPointsWaterDrop(VOQRawColldouble());
}

HRESULT VOQTrnWatershedFtrImpl::AddWaterPath(const VOQTrnWaterPath& path) {
  waterPaths_.push_back(path);
  return S_OK;
}

// Gives the live vector, not a copy: AddWaterPath can move its elements and ComputeWaterDrops
// empties it, so do not keep pointers to paths across those calls.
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
    // The values are preset because the getters' results are not tested: a measure that is not
    // delivered reads as 0. A basin counts as incomplete when area, perimeter and depth are all 0;
    // one non-zero measure is enough to pass.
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
  // A single incomplete basin marks the feature as out of date, so that its next update computes
  // the basins again. The check itself still succeeds.
  if (incomplete) VOQISpecObject_var(this)->SetUpToDate(false);
  return S_OK;
}

// --- Sets, operators and basin maps ----------------------------------------------------------

VOQTrnWatershedFtrSetOfBasins* VOQTrnWatershedFtrImpl::GetMergedSetOfBasins() { return workingSet_.get(); }
// Like the merged set above, this is null until a segmentation has completed. The pointers are
// borrowed and become invalid when ClearSetsOfBasins, DropComputations or a new segmentation
// replaces the sets.
VOQTrnWatershedFtrSetOfBasins* VOQTrnWatershedFtrImpl::GetSetOfBasins() { return unmergedSet_.get(); }

// With both sets gone, CreateSegmentation has to segment again, and segmentation mode 1 no longer
// skips the work.
void VOQTrnWatershedFtrImpl::ClearSetsOfBasins() {
  workingSet_.reset();
  unmergedSet_.reset();
}

void VOQTrnWatershedFtrImpl::GetSegmentationOperator(VOQPolyWatershedSegmentationOperator*& op) {
  op = segmentationOperator_.get();
}

// Null until a merge at a positive threshold has succeeded, and again after one at threshold 0,
// which keeps no merger.
void VOQTrnWatershedFtrImpl::GetMergerOperator(VOQPolyBasinMergerOperator*& op) { op = merger_.get(); }

void VOQTrnWatershedFtrImpl::ClearBasinMaps() { basinMaps_.Clear(); }

void VOQTrnWatershedFtrImpl::SetSegmentationMode(unsigned char mode) { segmentationMode_ = mode; }

// Styles are filed under a point of the basin and not under its cell, so that the polygon a later
// build makes for the same basin finds them. A basin without entry gets one here.
void VOQTrnWatershedFtrImpl::SetBasinName(VOQCldPolygon* basin, const VOQUnicodeString& name) {
  basinMaps_.basinStyles[VOQTrnWatershedBasinMaps::Key(VOQTrnWatershedServices::GetMinPointOfCldPolygon(basin))].name =
      name;
}

// Uses the same entry as SetBasinName, so setting the colour leaves a name already given in place,
// and the other way round.
void VOQTrnWatershedFtrImpl::SetBasinColor(VOQCldPolygon* basin, unsigned char red, unsigned char green,
                                           unsigned char blue) {
  basinMaps_.basinStyles[VOQTrnWatershedBasinMaps::Key(VOQTrnWatershedServices::GetMinPointOfCldPolygon(basin))]
      .color = {red, green, blue};
}

// --- Segmentation and merging ---------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::ComputeSegmentation(VOQTrnWatershedFtrCallBack* callback) {
  // A given callback is used as it stands, with the steps it has counted; just a null one is
  // replaced through GetCallBack, which starts the count afresh.
  if (!callback) GetCallBack(callback);
  const VOQITrnWatershed_var self(this);
  if (!self) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldPolygon* polygon = nullptr;
  const HRESULT found = VOQTrnWatershedServices::GetCldPolygonTrnFromFeature(self, polygon);
  if (FAILED(found)) return Reported(__LINE__, found);
  if (!polygon) return Reported(__LINE__, E_UNEXPECTED);
  VOQIPolyMesh* rawMesh = nullptr;
  polygon->GetMesh(rawMesh);
  const VOQTrnPolyPtr<VOQIPolyMesh> mesh(rawMesh);
  // This exit and several below answer S_OK without having made sets, so success alone does not
  // prove that a segmentation exists. CreateSegmentation therefore tests the sets and ignores the
  // result.
  if (!mesh) return Reported(__LINE__, S_OK);
  const std::optional<VOQTolerance> tolerance = FactoryTolerance();
  if (!tolerance) return Reported(__LINE__, S_OK);

  // Mode 0 segments on every call, mode 1 just while there is no working set, and a higher mode
  // not at all. The mesh and the tolerance are checked before this, so their absence is reported
  // even when the work would be skipped.
  if (segmentationMode_ > 1 || (segmentationMode_ == 1 && workingSet_)) return S_OK;
  const VOQITrnWatershedObservable_var observable(this);
  if (!observable) return Reported(__LINE__, S_OK);
  auto fresh = std::make_unique<VOQTrnWatershedFtrSetOfBasins>();
  const std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh.get(), *tolerance));
  if (!op) return Reported(__LINE__, S_OK);
  if (callback_) op->SetCallback(callback);
  // The sets in place stay until the new segmentation is complete: a failed or interrupted
  // run leaves them as they were.
  if (FAILED(op->Run(fresh->segmentationData))) {
    observable->NotifyComputationFailed(Watershed_Type_Segmentation);
    return E_FAIL;
  }
  // An interrupt is no failure here: no observer is told, and the new data is discarded with
  // `fresh`.
  if (callback && callback->IsInterrupted()) return S_OK;
  VOQIPolyMesh* segmented = op->GetMesh();
  if (!segmented) return S_OK;
  fresh->SetMesh(segmented);
  fresh->ComputeBounds();
  // Both sets start from this segmentation; the unmerged one keeps only the data.
  auto unmerged = std::make_unique<VOQTrnWatershedFtrSetOfBasins>();
  // Copied before any merge touches the working set, so the unmerged set holds the basins as they
  // were segmented.
  unmerged->segmentationData = fresh->segmentationData;
  fresh->body = ResultBody();
  // Both members change together after the last step that can fail, so they come from the same
  // run.
  workingSet_ = std::move(fresh);
  unmergedSet_ = std::move(unmerged);
  return S_OK;
}

// Answers a copy of the tolerance, because the factory handle it was read from is released on
// return. No factory gives an empty optional, which the caller must test.
std::optional<VOQTolerance> VOQTrnWatershedFtrImpl::FactoryTolerance() {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(VOQISpecObject_var(this)));
  if (!factory) return std::nullopt;
  return VOQCldTolerance::GetTolerance(factory.get());
}

HRESULT VOQTrnWatershedFtrImpl::CreateSegmentation(VOQCldBody*& body) {
  if (!body) return E_FAIL;
  // An existing segmentation is reused, so a new depth threshold costs a merge but no new
  // segmentation. Otherwise it is made here, for which the callback must already exist.
  if (!unmergedSet_) {
    if (!callback_) return E_FAIL;
    ComputeSegmentation(callback_);
    if (!unmergedSet_ || !workingSet_) return E_FAIL;
  }
  double threshold = 0.0;
  GetDepthThreshold(threshold);
  // Written as a negation so that a value that is not a number is refused along with the negative
  // ones.
  if (!(threshold >= 0.0)) return Reported(__LINE__, E_UNEXPECTED);
  // Names and colours carry over only from a merge at the same positive threshold.
  if (!(threshold == lastDepthThreshold_ && threshold != 0.0)) ClearBasinMaps();
  // For the test above: 2 after 2 keeps the maps, while 3 after 2 clears them, and so does 0 after
  // 0. The value is recorded before the merge, so a merge that fails still counts as the last one.
  lastDepthThreshold_ = threshold;

  const VOQITrnWatershed_var self(this);
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(VOQISpecObject_var(this)));
  if (!self || !factory) return Reported(__LINE__, E_UNEXPECTED);
  VOQTrnWatershedBasinsMerger merger(factory.get());
  merger.SetCallBack(callback_);
  VOQPolyBasinMergerOperator* made = nullptr;
  const HRESULT merged = merger.Merge(threshold, body, workingSet_.get(), unmergedSet_.get(), made, &basinMaps_);
  // Ownership is taken before the result is tested, so the operator is freed on each exit that
  // does not keep it.
  std::unique_ptr<VOQPolyBasinMergerOperator> produced(made);
  if (FAILED(merged)) return Reported(__LINE__, E_FAIL);

  unsigned short mode = 1;
  GetDisplayMode(mode);
  // The second test asks for bit 0x80 without bit 0x10: 0x82 passes, 0x90 does not. The first
  // wants the mode to be exactly 1, so 0x03 does not pass.
  if (mode == 1 || (mode & 0x90) == 0x80) VOQTrnWatershedServices::CleanBasinVisuFromBody(body);
  // The fractions stay below 1: four records give 0.25, 0.5 and 0.75, while none or one give no
  // report.
  const std::size_t n = workingSet_->records.size();
  for (std::size_t i = 1; i < n && callback_; ++i)
    callback_->Progress(static_cast<double>(i) / static_cast<double>(n), "");
  // An interrupt is a failure here, unlike in ComputeSegmentation, because the steps that renew
  // the merger and the engine are not carried out.
  if (callback_ && callback_->IsInterrupted()) return E_FAIL;

  // The engine uses the kept merger: it goes first.
  waterDropEngine_ = nullptr;
  merger_.reset();
  if (threshold > 0.0 && produced) merger_ = std::move(produced);
  // The result is not passed on: the basins are complete without an engine, and DropWater and
  // ComputeWaterDrops make one themselves when there is none.
  CreateWaterDropEngine();
  return S_OK;
}

// --- Water-drop engine and drops -------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::CreateWaterDropEngine() {
  // The old engine goes before anything is checked, so a failure in the checks below leaves no
  // engine rather than one built for former data.
  waterDropEngine_ = nullptr;
  const VOQITrnWatershed_var self(this);
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(VOQISpecObject_var(this)));
  if (!self || !factory) return Reported(__LINE__, E_UNEXPECTED);
  VOQCldPolygon* polygon = nullptr;
  const HRESULT found = VOQTrnWatershedServices::GetCldPolygonTrnFromFeature(self, polygon);
  if (FAILED(found)) return Reported(__LINE__, found);
  if (!polygon) return Reported(__LINE__, E_UNEXPECTED);
  const VOQTolerance& tolerance = VOQCldTolerance::GetTolerance(factory.get());
  VOQIPolyMesh* mesh = nullptr;
  polygon->GetMesh(mesh);
  if (!mesh) return Reported(__LINE__, E_UNEXPECTED);

  // The engine borrows the factory, which the document keeps.
  VOQGeoFactoryProtected* borrowed = factory.get();
  VOQVar<VOQTrnWatershedWaterDrop> engine;
  // The new engine takes over the mesh reference obtained from GetMesh. If no engine is made,
  // nobody else would give it back, so it is released here.
  if (auto* made = new VOQTrnWatershedWaterDrop(mesh, tolerance, borrowed)) {
    engine.Attach(made);
  } else {
    mesh->Release();
    return E_FAIL;
  }
  waterDropEngine_ = engine;

  // Init gets an operator that has run on the plain mesh, with its data in a scratch set, so the
  // working set and its merged basins are not disturbed. Both are locals: the engine must not
  // refer to them once Init has returned.
  VOQTrnWatershedFtrSetOfBasins scratch;
  const std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, tolerance));
  if (!op) return Reported(__LINE__, E_UNEXPECTED);
  if (FAILED(op->Run(scratch.segmentationData))) return E_FAIL;
  // `engine` keeps the new engine alive through its set-up, which may make the feature renew
  // its engine; whatever the feature holds afterwards is its engine.
  if (FAILED(engine->Init(op.get(), merger_.get(), self, callback_))) return E_FAIL;
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::DropWater(const VOQMathLine& line, unsigned char red, unsigned char green,
                                          unsigned char blue, VOQCldBody* body) {
  if (!waterDropEngine_ && FAILED(CreateWaterDropEngine())) return E_FAIL;
  // A reference of its own keeps the engine alive during the drop, even if the feature renews its
  // engine meanwhile.
  const VOQVar<VOQTrnWatershedWaterDrop> engine = waterDropEngine_;
  if (!engine) return E_FAIL;
  const VOQITrnWatershed_var self(this);
  if (!self) return E_FAIL;
  return engine->DropWater(line, red, green, blue, 0, self, body);
}

HRESULT VOQTrnWatershedFtrImpl::ComputeWaterDrops(unsigned char red, unsigned char green, unsigned char blue,
                                                  VOQCldBody* body) {
  if (!waterDropEngine_ && FAILED(CreateWaterDropEngine())) return E_FAIL;
  // Cleared once an engine is there, so failing to make one keeps the former paths. From here on
  // they are gone, even if the call ends for lack of start points.
  waterPaths_.clear();
  const VOQVar<VOQTrnWatershedWaterDrop> engine = waterDropEngine_;
  if (!engine) return E_FAIL;
  VOQRawColldouble points;
  GetStartPointsWaterDrop(points);
  if (points.Size() == 0) return E_FAIL;
  const VOQITrnWatershed_var self(this);
  if (!self) return Reported(__LINE__, E_UNEXPECTED);
  std::vector<VOQCldScan*> scans;
  std::vector<std::uint32_t> colours;
  const HRESULT dropped = engine->DropFromStartPoints(points, red, green, blue, self, body, scans, colours);
  if (dropped == E_FAIL) return E_FAIL;
  // A list that is no set of triples drops nothing: that is no success.
  if (dropped == S_FALSE || scans.size() != colours.size()) return S_FALSE;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    // A null scan loses just its own path; the remaining drops are still recorded.
    if (!scans[i]) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQTrnWaterPath path;
    path.color = colours[i];
    VOQTrnWatershedServices::CreateWaterPathByScan(self, scans[i], path.points);
    AddWaterPath(path);
  }
  return S_OK;
}

// Besides answering, this appends the engine's last point to the stored start points, from which
// ComputeWaterDrops later repeats the drops. Call it once for each drop, since a second call
// stores the same point again. Without an engine `scan` keeps the caller's value.
void VOQTrnWatershedFtrImpl::GetLastWaterDrop(VOQCldScan*& scan, unsigned char& first, unsigned char& second) {
  double point[3] = {0.0, 0.0, 0.0};
  first = second = 0;
  if (waterDropEngine_) {
    scan = waterDropEngine_->GetLastScan();
    const std::uint32_t colour = waterDropEngine_->GetLastColor();
    // The first value is bits 0 to 7 of the packed colour and the second bits 16 to 23: 0x005A64FF
    // gives 255 and 90. Bits 8 to 15 are not handed out.
    first = static_cast<unsigned char>(colour & 0xFFu);
    second = static_cast<unsigned char>((colour >> 16) & 0xFFu);
    waterDropEngine_->GetLastPoint(point);
  }
  VOQRawColldouble points;
  if (GetStartPointsWaterDrop(points) != S_OK) return;
  // The list just read is extended and written back whole: two stored points, six numbers, become
  // nine.
  for (double c : point) points.Append(c);
  SetStartPointsWaterDrop(points);
}

// --- Basin maps and longest paths ------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::CollectExistingBasinResults() {
  // Saves the names, colours and path scans of the present result for the next one, so it has to
  // run while the old body is still the feature's result. An early failure leaves in the maps what
  // was collected up to then.
  VOQCldBody* body = ResultBody();
  if (!body) return E_FAIL;
  VOQListPtrVOQCldCell polygons;
  body->GetAllCells(polygons, VOQCldPolygon::TypeCode, 1);
  for (VOQCldCell* cell : polygons) {
    WatershedType type = WatershedType_Undefined;
    if (!VOQTrnWatershedCells::TypeOf(cell, type)) return Reported(__LINE__, E_UNEXPECTED);
    if ((type & 0x05) == 0) continue;
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 1);
    auto* polygon = dynamic_cast<VOQCldPolygon*>(cell);
    if (!attributes || !polygon) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    VOQTrnWatershedBasinMaps::BasinStyle style;
    attributes->GetCellName(style.name);
    attributes->GetCellColor(style.color[0], style.color[1], style.color[2]);
    // Replaces the whole entry, so a name or colour given earlier through SetBasinName or
    // SetBasinColor yields to what the cell shows.
    basinMaps_.basinStyles[VOQTrnWatershedBasinMaps::Key(VOQTrnWatershedServices::GetMinPointOfCldPolygon(polygon))] =
        style;
  }
  VOQListPtrVOQCldCell scans;
  body->GetAllCells(scans, VOQCldScan::TypeCode, 1);
  for (VOQCldCell* cell : scans) {
    WatershedType type = WatershedType_Undefined;
    auto* scan = dynamic_cast<VOQCldScan*>(cell);
    if (!scan || !VOQTrnWatershedCells::TypeOf(scan, type)) return Reported(__LINE__, E_UNEXPECTED);
    if ((type & 0x08) == 0) continue;
    std::vector<VOQMathPoint> points;
    VOQTrnWatershedServices::CreateWaterPathByScan(VOQITrnWatershed_var(this), scan, points);
    if (points.empty()) return E_FAIL;
    // Starting at infinity lets the first point of finite height win. Of equally low points the
    // first is kept: heights 12, 9, 9, 10 give the second point.
    VOQMathPoint lowest(0.0, 0.0, std::numeric_limits<double>::infinity());
    for (const VOQMathPoint& p : points)
      if (p.GetZ() < lowest.GetZ()) lowest = p;
    // ComputeLongestPath looks its scan up by the lowest point of the new path, also the first
    // among equals, so the two searches have to follow the same rule or the kept scan is not
    // found.
    basinMaps_.pathScans[VOQTrnWatershedBasinMaps::Key(lowest)] = scan;
  }
  return S_OK;
}

namespace {
// Adds up the segments' lengths in space: one from (0, 0, 0) to (3, 4, 0) and one from there to
// (3, 4, -2) give 5 + 2 = 7. An empty path gives 0.
double PathLength(const VOQPolyDropPath& path) {
  double length = 0.0;
  for (const VOQPolyDropSegment& segment : path) length += segment.a.DistanceTo(segment.b);
  return length;
}
}  // namespace

// Takes the scan from the first of three places that has it: the basin's record, the scans kept
// from an earlier result, or a new scan made from the engine's path. Later calls for the same
// basin end at the record.
HRESULT VOQTrnWatershedFtrImpl::ComputeLongestPath(VOQCldPolygon* basin, VOQCldScan*& scan, int& number) {
  VOQCldBody* body = ResultBody();
  if (!workingSet_ || !body) return E_FAIL;
  VOQTrnWatershedFtrSetOfBasins::Records::iterator record;
  if (FAILED(workingSet_->GetFtrBasin(basin, record))) return E_FAIL;
  if (!record->record) return Reported(__LINE__, E_UNEXPECTED);
  // The basin's id in the working set numbers its longest-path scan.
  for (const auto& [id, entry] : workingSet_->segmentationData.basins)
    if (&entry == record->record) number = id;
  if (record->longestPathScan) {
    scan = record->longestPathScan;
    return S_OK;
  }
  // No engine is made here, unlike in DropWater, so one must be left from CreateSegmentation or
  // from an earlier drop.
  if (!waterDropEngine_) return E_FAIL;
  VOQPolyDropPath path;
  if (FAILED(waterDropEngine_->GetLongestPath(record->record->sinkVertex, path))) return E_FAIL;
  // A basin that is its sink alone has no path to show.
  if (path.empty()) return E_FAIL;
  // The start of the first segment and the end of each one cover the points of the path, since
  // each segment begins where the one before it ends.
  VOQMathPoint lowest = path.front().a;
  for (const VOQPolyDropSegment& segment : path)
    if (segment.b.GetZ() < lowest.GetZ()) lowest = segment.b;
  const double length = PathLength(path);
  // The length goes into the record and into the polygon's attribute before the scan is made, so
  // it is known even if the scan cannot be created.
  record->longestPathLength = length;
  if (!record->polygon) return Reported(__LINE__, E_UNEXPECTED);
  if (VOQTrnWatershedAttributes* attribute = VOQTrnWatershedCells::AttributeOf(record->polygon))
    attribute->SetLPLengthAttribute(length);
  else
    __OmyAssertionFailed(kSource, __LINE__);

  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQCldGenServices::GetZEKFactory(VOQISpecObject_var(this)));
  if (!factory) return S_OK;
  VOQCldScan* made = nullptr;
  const auto kept = basinMaps_.pathScans.find(VOQTrnWatershedBasinMaps::Key(lowest));
  if (kept != basinMaps_.pathScans.end()) {
    made = kept->second.get();
  } else {
    made = factory->CreateCldScan(body);
    if (!made) return Reported(__LINE__, E_UNEXPECTED);
    // The start of each segment and then the end of the last: three segments give four points,
    // with no joint entered twice.
    for (const VOQPolyDropSegment& segment : path) made->AddPoint(segment.a);
    made->AddPoint(path.back().b);
    // The type has to be attached: CollectExistingBasinResults stops with E_UNEXPECTED at a scan
    // of the body whose type it cannot read.
    if (!VOQTrnWatershedCells::Attach(made, VOQTrnWatershedCells::NewAttribute(Watershed_Type_LongestPath)))
      return Reported(__LINE__, E_UNEXPECTED);
    made->Complete();
    const VOQI3DGeoVisu_var visu(made);
    if (!visu) return Reported(__LINE__, E_UNEXPECTED);
    if (VOQRep* rep = visu->GiveRep()) {
      for (int mode : {VOQRep::InheritColor, VOQRep::InheritMaterial | VOQRep::InheritOpacity, VOQRep::InheritLineType,
                       VOQRep::InheritThickness})
        rep->SetInheritanceMode(mode);
      rep->SetColor(kLongestPathColor[0], kLongestPathColor[1], kLongestPathColor[2], 255);
    }
  }
  // Held by the record from now on, whether the scan was kept or new, so hiding the path does not
  // lose it and showing it again needs no computation.
  record->longestPathScan = made;
  scan = made;
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::ShowLongestPath(VOQCldPolygon* basin, unsigned char show) {
  VOQCldBody* body = ResultBody();
  if (!body) return E_FAIL;
  int number = 0;
  VOQCldScan* scan = nullptr;
  // Hiding takes this way too, because the scan to remove is the one in the basin's record. For a
  // basin whose path was not yet computed, that computes it first.
  if (FAILED(ComputeLongestPath(basin, scan, number))) return E_FAIL;
  if (show) {
    VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(body->AddCell(scan), 1);
    if (!attributes) return Reported(__LINE__, E_UNEXPECTED);
    // The name carries the basin's id in the working set, which ties the shown path to its basin.
    attributes->SetCellName(VOQTrnWatershedCells::NumberedName("Type.LongestPath", number, ""));
    body->Complete();
  } else {
    // The scan stays, held by the basin's record.
    body->RemoveCell(scan);
  }
  VOQCldGenServices::RedrawObject(VOQISpecObject_var(this));
  return S_OK;
}

HRESULT VOQTrnWatershedFtrImpl::GetLongestPathColor(VOQCldPolygon* basin, unsigned char& red, unsigned char& green,
                                                    unsigned char& blue) {
  VOQCldBody* body = ResultBody();
  if (!body) return E_FAIL;
  int number = 0;
  VOQCldScan* scan = nullptr;
  if (FAILED(ComputeLongestPath(basin, scan, number))) return E_FAIL;
  // The attributes are read from the cell as it sits in the body, so asking for the colour also
  // adds the scan to the body, without completing or redrawing it.
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(body->AddCell(scan), 1);
  if (!attributes) return Reported(__LINE__, E_UNEXPECTED);
  // A scan without colour of its own shows its representation's, as does the grey 99, 99, 99.
  unsigned char rgb[3] = {99, 99, 99};
  attributes->GetCellColor(rgb[0], rgb[1], rgb[2]);
  // All three values must match: 99, 99, 99 becomes 90, 191, 255, while 99, 99, 100 is given back
  // as it is.
  if (rgb[0] == 99 && rgb[1] == 99 && rgb[2] == 99) std::copy(kLongestPathColor.begin(), kLongestPathColor.end(), rgb);
  red = rgb[0];
  green = rgb[1];
  blue = rgb[2];
  return S_OK;
}

// Takes the sink vertex itself, so it needs neither a polygon nor a record and stores nothing. A
// basin that is its sink alone has length 0 and succeeds here, where ComputeLongestPath fails.
HRESULT VOQTrnWatershedFtrImpl::GetLongestPathLength(int sinkVertex, double& length) {
  if (!waterDropEngine_) return E_FAIL;
  VOQPolyDropPath path;
  if (FAILED(waterDropEngine_->GetLongestPath(sinkVertex, path))) return E_FAIL;
  length = PathLength(path);
  return S_OK;
}

// --- XML report ----------------------------------------------------------------------------

HRESULT VOQTrnWatershedFtrImpl::XMLExport(const VOQUnicodeString& path, const std::vector<VOQCldPolygon_var>& basins,
                                          const std::vector<VOQCldPolygon_var>& catchments) {
  if (!workingSet_) return E_FAIL;
  const VOQITrnWatershed_var self(this);
  const VOQITrnWatershedObservable_var observable(self);
  if (!self || !observable) return Reported(__LINE__, E_UNEXPECTED);
  VOQTrnWatershedFtrCallBack* given = nullptr;
  // This starts the callback afresh, so it must come before BeginStep; an interrupt requested
  // during an earlier computation does not stop the report.
  GetCallBack(given);
  auto* callback = static_cast<VOQTrnWatershedFtrCallBack*>(
      VOQSysDynamicCast(VOQTrnWatershedFtrCallBack::MetaObject(), given, "VOQTrnWatershedFtrCallBack"));
  if (!callback) return E_FAIL;
  callback->BeginStep("VOQTrnWatershedFtrBuild::VisuSlopes", {});
  callback->StartSubStep("VOQTrnWatershedFtrBuild", "XMLExport");
  VOQISpecObject_var terrain;
  const HRESULT found = GetTerrain(terrain);
  if (FAILED(found)) return Reported(__LINE__, found);

  // Every catchment cell of the result body, as polygons: a cell that is no polygon gives a
  // null entry, which the report refuses.
  VOQListPtrVOQCldCell cells;
  VOQTrnWatershedServices::GetAllCellsOfAType(self, Watershed_Type_Contribution, cells);
  std::vector<VOQCldPolygon_var> everyCatchment;
  for (VOQCldCell* cell : cells) everyCatchment.emplace_back(dynamic_cast<VOQCldPolygon*>(cell));

  // The exporter receives addresses of the working set, of the local catchment list and of this
  // object, so these must stay in place until Export has returned.
  VOQTrnWatershedFtrXMLExporter exporter(workingSet_.get(), terrain, &everyCatchment, this);
  exporter.SetCallBack(callback);
  // The records are copies, so what the export does to them does not reach the working set. A
  // basin the set does not know is left out without a report: three basins with one unknown give
  // two records.
  std::vector<VOQTrnWatershedFtrBasin> records;
  for (const VOQCldPolygon_var& basin : basins) {
    VOQTrnWatershedFtrSetOfBasins::Records::iterator record;
    if (SUCCEEDED(workingSet_->GetFtrBasin(basin.get(), record))) records.push_back(*record);
  }
  // Export takes a pointer to a list it may change, so it gets a copy of the caller's constant
  // one.
  std::vector<VOQCldPolygon_var> chosen = catchments;
  const HRESULT exported = exporter.Export(path, &records, &chosen);
  // Sent whether or not the export succeeded; the returned value alone tells failure. The early
  // returns above send nothing.
  observable->NotifyComputationDone(Watershed_Type_XMLExport, false);
  return exported;
}
