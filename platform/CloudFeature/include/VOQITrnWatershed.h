#pragma once
// The watershed feature ("TrnWatershed" of catalog "Dunmere.feat"): the water-flow analysis
// of a terrain. The module implements it on the feature.
//
// Every operation that answers a status answers the host's result codes. Bytes are unsigned
// 8-bit values. Accessors of the feature's attributes answer E_FAIL when the feature has no
// attribute access or no such attribute (GetDisplayMode excepted: it answers 1 and S_OK).
// Lengths and thresholds are in model millimetres.
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQCldBody.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQList.h"
#include "VOQMathLine.h"
#include "VOQString.h"
#include "VOQTrnWaterPath.h"
#include "VOQVar.h"
#include "VOQWatershedType.h"

// The module's own classes, reached through the feature.
class VOQTrnWatershedFtrCallBack;
class VOQTrnWatershedFtrSetOfBasins;
// The polyhedral operators of the watershed analysis.
class VOQPolyWatershedSegmentationOperator;
class VOQPolyBasinMergerOperator;

class VOQITrnWatershed : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnWatershed)
 public:
  // 1, 2: "Terrain", the terrain feature analysed; E_FAIL when unset. Setting it drops every
  // result derived from the previous terrain.
  virtual HRESULT GetTerrain(VOQISpecObject_var& terrain) = 0;
  virtual HRESULT SetTerrain(const VOQISpecObject_var& terrain) = 0;
  // 3, 4: "ExtendedMode", a boolean byte.
  virtual HRESULT GetExtendedMode(unsigned char& extended) = 0;
  virtual HRESULT SetExtendedMode(const unsigned char& extended) = 0;
  // 5, 6: "DisplayMode": the phases the build runs, a mask of which the low 8 bits are stored.
  virtual HRESULT GetDisplayMode(unsigned short& mode) = 0;
  virtual HRESULT SetDisplayMode(const unsigned short& mode) = 0;
  // 7 to 12
  virtual HRESULT GetMaximumExtensionLength(double& length) = 0;
  virtual HRESULT SetMaximumExtensionLength(const double& length) = 0;
  virtual HRESULT GetMinimumExtensionCovering(double& covering) = 0;
  virtual HRESULT SetMinimumExtensionCovering(const double& covering) = 0;
  virtual HRESULT GetMinimumExtensionSlope(double& slope) = 0;
  virtual HRESULT SetMinimumExtensionSlope(const double& slope) = 0;
  // 13, 14: the points and curves whose catchment areas are computed.
  virtual HRESULT SetContributionInput(const VOQListValVOQISpecObject_var& inputs) = 0;
  virtual HRESULT GetContributionInput(VOQListValVOQISpecObject_var& inputs) = 0;
  // 15, 16: x, y, z of each water-drop start point in turn; the getter appends.
  virtual HRESULT SetStartPointsWaterDrop(const VOQRawColldouble& points) = 0;
  virtual HRESULT GetStartPointsWaterDrop(VOQRawColldouble& points) = 0;
  // 17, 18: one red, green, blue triple of "Colors" (Ridge, Slope, Valley, Waterdrop); the
  // getter appends it.
  virtual HRESULT SetColors(const WatershedType& type, std::vector<int> rgb) = 0;
  virtual HRESULT GetColors(const WatershedType& type, std::vector<int>& rgb) = 0;
  // 19, 20: the colour of the water drops; the setter recolours the drop scans and tells
  // whether there were any.
  virtual HRESULT GetWaterDropColor(unsigned char& red, unsigned char& green, unsigned char& blue) = 0;
  virtual HRESULT SetWaterDropColor(unsigned char red, unsigned char green, unsigned char blue,
                                    unsigned char& found) = 0;
  // 21: the feature's progress callback, made or re-initialised for a new computation; not
  // counted for the caller.
  virtual HRESULT GetCallBack(VOQTrnWatershedFtrCallBack*& callback) = 0;
  // 22: asks the running computation to stop.
  virtual HRESULT Interrupt() = 0;
  // 23 to 25: the paths of the last batch of water drops; clearing also empties the start
  // points. GetWaterPaths answers the feature's own array, for reading.
  virtual void ClearWaterPaths() = 0;
  virtual HRESULT AddWaterPath(const VOQTrnWaterPath& path) = 0;
  virtual const std::vector<VOQTrnWaterPath>* GetWaterPaths() = 0;
  // 26, 27: the basin segmentation (callback may be null: the feature's own), and its merge
  // under "DepthThreshold" displayed in the result body.
  virtual HRESULT ComputeSegmentation(VOQTrnWatershedFtrCallBack* callback) = 0;
  virtual HRESULT CreateSegmentation(VOQCldBody*& body) = 0;
  // 28 to 30: one water drop along a line, the drops from every start point, the last drop.
  virtual HRESULT DropWater(const VOQMathLine& line, unsigned char red, unsigned char green, unsigned char blue,
                            VOQCldBody* body) = 0;
  virtual HRESULT ComputeWaterDrops(unsigned char red, unsigned char green, unsigned char blue, VOQCldBody* body) = 0;
  virtual void GetLastWaterDrop(VOQCldScan*& scan, unsigned char& first, unsigned char& second) = 0;
  // 31 to 33: the merged (shown) and the unmerged sets of basins, not transferred.
  virtual VOQTrnWatershedFtrSetOfBasins* GetMergedSetOfBasins() = 0;
  virtual VOQTrnWatershedFtrSetOfBasins* GetSetOfBasins() = 0;
  virtual void ClearSetsOfBasins() = 0;
  // 34 to 38
  virtual HRESULT GetDepthThreshold(double& depth) = 0;
  virtual HRESULT SetDepthThreshold(const double& depth) = 0;
  // "DepthThreshold" as a knowledge parameter.
  virtual HRESULT GetDepthThresholdParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetAreaThreshold(double& area) = 0;
  virtual HRESULT SetAreaThreshold(const double& area) = 0;
  // 39, 40: the operators the feature keeps, not transferred.
  virtual void GetSegmentationOperator(VOQPolyWatershedSegmentationOperator*& op) = 0;
  virtual void GetMergerOperator(VOQPolyBasinMergerOperator*& op) = 0;
  // 41 to 43: the longest flow path of a displayed basin.
  virtual HRESULT ShowLongestPath(VOQCldPolygon* basin, unsigned char show) = 0;
  virtual HRESULT GetLongestPathColor(VOQCldPolygon* basin, unsigned char& red, unsigned char& green,
                                      unsigned char& blue) = 0;
  virtual HRESULT ComputeLongestPath(VOQCldPolygon* basin, VOQCldScan*& scan, int& number) = 0;
  // 44 to 48: the names, colours and longest paths of shown basins, kept across rebuilds.
  virtual HRESULT CollectExistingBasinResults() = 0;
  virtual void ClearBasinMaps() = 0;
  virtual void SetSegmentationMode(unsigned char mode) = 0;
  virtual void SetBasinName(VOQCldPolygon* basin, const VOQUnicodeString& name) = 0;
  virtual void SetBasinColor(VOQCldPolygon* basin, unsigned char red, unsigned char green, unsigned char blue) = 0;
  // 49: the XML report of basins and catchment areas.
  virtual HRESULT XMLExport(const VOQUnicodeString& path, const std::vector<VOQCldPolygon_var>& basins,
                            const std::vector<VOQCldPolygon_var>& catchments) = 0;
  // 50: marks the feature not up to date when a shown basin lacks its figures.
  virtual HRESULT CheckBasinAttributes() = 0;
};
VOQDeclareHandle(VOQITrnWatershed);
inline constexpr IID IID_VOQITrnWatershed = VOQITrnWatershed::ClassId();
