#pragma once
// The watershed feature ("TrnWatershed"): VOQITrnWatershed as a BOA extension of the feature.
// It gives typed access to the feature's attributes and holds the transient state of the
// analysis: the progress callback, the two sets of basins, the kept merger operator, the
// water-drop engine, the water paths of the last drops and the basin maps. None of that state
// is stored with the document.
//
// Attribute accessors look their key up by name at every call, through the feature's own
// attribute access. A feature without access, or without the attribute, gives an assertion
// report and E_FAIL, the output untouched; GetDisplayMode then answers 1 and S_OK.
//
// "Colors" holds four red, green, blue triples in the order Waterdrop, Valley, Ridge, Slope.
// While it is unset the defaults (0, 100, 161), (100, 149, 237), (255, 165, 79), (255, 232, 9)
// stand for it; a stored list shorter than 12 values takes the defaults for its missing
// positions, and SetColors always writes 12.
//
// Ownership: the callback (one reference), both sets, the merger operator and one reference
// on the water-drop engine are the feature's. The engine uses the sets and the merger, so it
// goes first whenever they go (SetTerrain, destruction): engine, merger, segmentation
// operator, sets.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "VOQITrnWatershed.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQRegistrationKit.h"
#include "VOQTrnWatershedBasinMaps.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"
#include "VOQTrnWatershedWaterDrop.h"

class VOQISpecAttrAccess;
class VOQISpecAttrKey;

class VOQTrnWatershedFtrImpl : public VOQITrnWatershed {
  VOQDeclareModuleClass(VOQTrnWatershedFtrImpl)
 public:
  VOQTrnWatershedFtrImpl();
  ~VOQTrnWatershedFtrImpl() override;
  VOQTrnWatershedFtrImpl(const VOQTrnWatershedFtrImpl&) = delete;
  VOQTrnWatershedFtrImpl& operator=(const VOQTrnWatershedFtrImpl&) = delete;

  // 1 to 16: attributes. GetTerrain answers E_FAIL without report for an unset terrain.
  // SetTerrain answers the store's status and, whatever it was, drops everything derived
  // from the terrain: the engine, the operators, both sets, the basin maps, the water paths
  // and the stored start points (the callback, the water-drop colour, the segmentation mode
  // and the last depth threshold stay).
  HRESULT GetTerrain(VOQISpecObject_var& terrain) override;
  HRESULT SetTerrain(const VOQISpecObject_var& terrain) override;
  HRESULT GetExtendedMode(unsigned char& extended) override;
  HRESULT SetExtendedMode(const unsigned char& extended) override;
  HRESULT GetDisplayMode(unsigned short& mode) override;
  HRESULT SetDisplayMode(const unsigned short& mode) override;
  HRESULT GetMaximumExtensionLength(double& length) override;
  HRESULT SetMaximumExtensionLength(const double& length) override;
  HRESULT GetMinimumExtensionCovering(double& covering) override;
  HRESULT SetMinimumExtensionCovering(const double& covering) override;
  HRESULT GetMinimumExtensionSlope(double& slope) override;
  HRESULT SetMinimumExtensionSlope(const double& slope) override;
  HRESULT SetContributionInput(const VOQListValVOQISpecObject_var& inputs) override;
  HRESULT GetContributionInput(VOQListValVOQISpecObject_var& inputs) override;
  HRESULT SetStartPointsWaterDrop(const VOQRawColldouble& points) override;
  // Appends the stored values; S_OK also while unset.
  HRESULT GetStartPointsWaterDrop(VOQRawColldouble& points) override;
  // 17, 18: E_FAIL, nothing written, for a type other than Ridge, Slope, Valley, Waterdrop or
  // a triple that is not three values. GetColors answers S_OK, appending nothing for another
  // type.
  HRESULT SetColors(const WatershedType& type, std::vector<int> rgb) override;
  HRESULT GetColors(const WatershedType& type, std::vector<int>& rgb) override;
  // 19, 20: the colour of the first water-drop scan of the result body ((0, 100, 161) when
  // it has none), the stored water-drop colour without result body. SetWaterDropColor
  // recolours every water-drop scan, found := 1 when there was one, and stores the colour.
  // Scans without watershed attribute are reported and skipped.
  HRESULT GetWaterDropColor(unsigned char& red, unsigned char& green, unsigned char& blue) override;
  HRESULT SetWaterDropColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char& found) override;
  HRESULT GetCallBack(VOQTrnWatershedFtrCallBack*& callback) override;
  HRESULT Interrupt() override;
  void ClearWaterPaths() override;
  HRESULT AddWaterPath(const VOQTrnWaterPath& path) override;
  const std::vector<VOQTrnWaterPath>* GetWaterPaths() override;
  // The basin segmentation of the terrain polygon's mesh (VOQPolyWatershedSegmentationOperator)
  // into a new working set (with the mesh, the bounds and the result body) and a new unmerged
  // set (the data alone), which replace the sets held. Segmentation mode 0 always computes, 1
  // only without working set, any other never. A null callback stands for the feature's own
  // (GetCallBack). S_OK, sets unchanged, when interrupted or when the mesh, the factory, the
  // observable or the operator cannot be had (reported); E_FAIL, sets unchanged, when the
  // run fails (the observers hear NotifyComputationFailed(Segmentation)); the polygon
  // service's code or E_UNEXPECTED (reported) without terrain polygon.
  HRESULT ComputeSegmentation(VOQTrnWatershedFtrCallBack* callback) override;
  // Merges the unmerged set into the working set at "DepthThreshold" and shows it in `body`
  // (computing the segmentation first when there is none, which needs the callback), keeps
  // the merger operator when the threshold is positive, and renews the water-drop engine.
  // The basin maps are emptied unless the threshold equals that of the last call and is not
  // 0. With "DisplayMode" 1, or 0x80 without 0x10, the basin display is removed afterwards.
  // E_FAIL for a null body, without sets, when the merge fails (reported) or when the
  // callback is interrupted (the kept merger stays); E_UNEXPECTED (reported) for a negative
  // or NaN threshold (nothing changed) or without factory.
  HRESULT CreateSegmentation(VOQCldBody*& body) override;
  // One drop along `line` into `body` (the engine made first when there is none), coloured,
  // its representation too. E_FAIL when there is no engine to be had; the engine's code.
  HRESULT DropWater(const VOQMathLine& line, unsigned char red, unsigned char green, unsigned char blue,
                    VOQCldBody* body) override;
  // A drop from every start point of "StartPointsWaterDrop" into `body`; the water paths
  // (emptied first) receive one path per scan made, with its colour and points. E_FAIL
  // without engine or start points; S_FALSE, nothing recorded, for a list that is no set of
  // triples. A start point off the terrain makes no scan (reported) and no path.
  HRESULT ComputeWaterDrops(unsigned char red, unsigned char green, unsigned char blue, VOQCldBody* body) override;
  // The engine's last scan, the red (first) and blue (second) of its last colour, and its last
  // point appended to "StartPointsWaterDrop" (when that can be read). Without engine: scan
  // untouched, bytes 0, point (0, 0, 0).
  void GetLastWaterDrop(VOQCldScan*& scan, unsigned char& first, unsigned char& second) override;
  VOQTrnWatershedFtrSetOfBasins* GetMergedSetOfBasins() override;
  VOQTrnWatershedFtrSetOfBasins* GetSetOfBasins() override;
  void ClearSetsOfBasins() override;
  HRESULT GetDepthThreshold(double& depth) override;
  HRESULT SetDepthThreshold(const double& depth) override;
  HRESULT GetDepthThresholdParm(VOQIZvrParm_var& parm) override;
  HRESULT GetAreaThreshold(double& area) override;
  HRESULT SetAreaThreshold(const double& area) override;
  void GetSegmentationOperator(VOQPolyWatershedSegmentationOperator*& op) override;
  void GetMergerOperator(VOQPolyBasinMergerOperator*& op) override;
  // Lists (show non-zero; named after "Type.LongestPath" followed by the basin's number) or
  // unlists the longest-path scan of a basin polygon of the working set, then redraws the
  // feature. E_FAIL without result body or longest path.
  HRESULT ShowLongestPath(VOQCldPolygon* basin, unsigned char show) override;
  // The colour of the basin's longest-path scan (listed by the call); (90, 191, 255) for a
  // scan without colour or coloured (99, 99, 99). E_FAIL without result body or longest path.
  HRESULT GetLongestPathColor(VOQCldPolygon* basin, unsigned char& red, unsigned char& green,
                              unsigned char& blue) override;
  // The longest flow path of a basin polygon of the working set as a scan (made once per
  // basin record and kept there; the path-scan map's scan of the same lowest point when it
  // has one), with the path's length on the record and the polygon's attribute; `number` :=
  // the basin's id. A new scan carries a LongestPath attribute and its representation the
  // colour (90, 191, 255); it is not listed. E_FAIL without working set, result body, record
  // or engine, or when the engine has no path or an empty one (nothing made); S_OK with the
  // scan untouched without factory.
  HRESULT ComputeLongestPath(VOQCldPolygon* basin, VOQCldScan*& scan, int& number) override;
  // Fills the basin maps from the result body: the name and colour of each basin polygon
  // under its lowest point, each longest-path scan (a reference held) under its lowest point.
  // E_FAIL without result body or for a longest-path scan without point; E_UNEXPECTED
  // (reported) at a polygon or a scan without watershed attribute.
  HRESULT CollectExistingBasinResults() override;
  void ClearBasinMaps() override;
  void SetSegmentationMode(unsigned char mode) override;
  // The basin-style entry of the polygon's lowest point (made when absent) takes the name,
  // or the colour.
  void SetBasinName(VOQCldPolygon* basin, const VOQUnicodeString& name) override;
  void SetBasinColor(VOQCldPolygon* basin, unsigned char red, unsigned char green, unsigned char blue) override;
  // The XML report (VOQTrnWatershedFtrXMLExporter) of the working set's basins among
  // `basins` (a polygon the set does not know is left out) and of `catchments`, with every
  // catchment polygon of the result body; then the observers hear XMLExport done. The
  // exporter's code; E_FAIL without working set or callback; E_UNEXPECTED (reported) without
  // the feature's interfaces; GetTerrain's code (reported).
  HRESULT XMLExport(const VOQUnicodeString& path, const std::vector<VOQCldPolygon_var>& basins,
                    const std::vector<VOQCldPolygon_var>& catchments) override;
  // With a result body: the feature is marked not up to date when a basin polygon has area,
  // perimeter and depth all 0 (S_OK). E_FAIL without result body; E_UNEXPECTED (reported) at
  // a polygon without watershed attribute.
  HRESULT CheckBasinAttributes() override;

  // The length of the longest flow path of the basin of `sinkVertex` (the XML report's):
  // S_OK; E_FAIL, length untouched, without engine or when the engine has no path for it.
  // Virtual, so that the XML report reaches it through the object alone.
  virtual HRESULT GetLongestPathLength(int sinkVertex, double& length);
  // Renews the water-drop engine on the terrain polygon's mesh, set up with a fresh
  // segmentation and the kept merger. The engine is kept only while the feature holds it:
  // one that a segmentation run from its own set-up replaced is let go.
  HRESULT CreateWaterDropEngine();

  unsigned char GetSegmentationMode() const { return segmentationMode_; }
  VOQTrnWatershedBasinMaps& BasinMaps() { return basinMaps_; }

 private:
  // The feature's attribute access and the key of `name`; false (after an assertion report
  // when `report`) when either is missing.
  bool Attribute(const char* name, VOQVar<VOQISpecAttrAccess>& access, VOQVar<VOQISpecAttrKey>& key,
                 bool report = true);
  // What `access` answers for the feature's attribute access and the key of `name`; E_FAIL
  // (reported) without either.
  template <class Access>
  HRESULT WithAttribute(const char* name, Access access);
  HRESULT GetDouble(const char* name, double& value);
  HRESULT SetDouble(const char* name, double value);
  // The 12 values of "Colors", the defaults standing for what is not stored; false (after an
  // assertion report) without access or attribute.
  bool ReadColors(std::array<int, 12>& colors);
  // The feature's own result body, or null.
  VOQCldBody* ResultBody();
  // The tolerance of the feature's geometric factory; none without factory.
  std::optional<VOQTolerance> FactoryTolerance();
  // Releases the engine, then deletes the merger, the segmentation operator and both sets.
  void DropComputations();

  VOQTrnWatershedFtrCallBack* callback_ = nullptr;  // one reference
  std::unique_ptr<VOQTrnWatershedFtrSetOfBasins> workingSet_;
  std::unique_ptr<VOQTrnWatershedFtrSetOfBasins> unmergedSet_;
  // Never made by this module; answered by GetSegmentationOperator.
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> segmentationOperator_;
  std::unique_ptr<VOQPolyBasinMergerOperator> merger_;
  // The water-drop engine (a counted object of the object model): one reference.
  VOQVar<VOQTrnWatershedWaterDrop> waterDropEngine_;
  std::vector<VOQTrnWaterPath> waterPaths_;
  std::array<unsigned char, 3> waterDropColor_{0, 100, 161};
  unsigned char segmentationMode_ = 0;
  VOQTrnWatershedBasinMaps basinMaps_;
  // The "DepthThreshold" of the last CreateSegmentation, millimetres.
  double lastDepthThreshold_ = 0.0;
};
