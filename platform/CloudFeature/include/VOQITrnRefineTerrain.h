#pragma once
// The refine-terrain feature ("TrnRefineTerrain" of catalog "VeltrixPhase2.feat"): a terrain
// mesh densified with the points of survey clouds. The module implements it on the feature.
//
// Clouds are kept as "TrnElementBase" sub-features in the feature's "Cloud" list, one per
// input cloud, each holding the cloud ("Element"), its point symbol and its colour. Index k
// (1-based) names the k-th entry of that list, for every operation that takes an index and
// for GetCloudIndex; GetNbClouds answers the number of entries. GetClouds skips the entries
// whose cloud is gone, so a position in its list is not an index.
//
// Every operation answers a status; an index outside 1 to the number of clouds is refused.
#include "VOQBaseUnknown.h"
#include "VOQIGSMDirection.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQVar.h"

class VOQITrnRefineTerrain : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnRefineTerrain)
 public:
  // The terrain mesh to refine.
  virtual HRESULT SetMesh(const VOQISpecObject_var& mesh) = 0;
  virtual HRESULT GetMesh(VOQISpecObject_var& mesh) = 0;

  // Appends a new sub-feature for `cloud`, coloured and given a symbol from the cloud.
  virtual HRESULT AddCloud(const VOQISpecObject_var& cloud) = 0;
  // The index of the entry that holds `cloud` (0 when none does).
  virtual HRESULT GetCloudIndex(const VOQISpecObject_var& cloud, int& index) = 0;
  virtual HRESULT GetCloudElement(VOQISpecObject_var& cloud, int index) = 0;
  virtual HRESULT RemoveCloud(int index) = 0;
  virtual HRESULT GetNbClouds(int& count) = 0;
  // Appends the clouds of the entries, in list order, to `clouds` (not emptied first).
  virtual HRESULT GetClouds(VOQListValVOQISpecObject_var& clouds) = 0;
  // Point symbol of the cloud's points (a symbol type value, one byte).
  virtual HRESULT GetCloudSymbol(unsigned char& symbol, int index) = 0;
  virtual HRESULT SetCloudSymbol(unsigned char symbol, int index) = 0;
  // Colour of the cloud's points, one byte per component.
  virtual HRESULT GetCloudColor(unsigned char& red, unsigned char& green, unsigned char& blue, unsigned char& alpha,
                                int index) = 0;
  virtual HRESULT SetCloudColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                                int index) = 0;

  // Whether the points that come from the clouds are marked as survey points.
  virtual HRESULT SetSurvey(const unsigned char& survey) = 0;
  virtual HRESULT GetSurvey(unsigned char& survey) = 0;

  // The enrichment threshold: a length parameter (millimetres as stored) and whether it is
  // used.
  virtual HRESULT SetThresholdParm(const VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetThreshold(double threshold) = 0;
  virtual HRESULT GetThresholdParm(VOQIZvrParm_var& parm) = 0;
  virtual HRESULT GetThreshold(double& threshold) = 0;
  virtual HRESULT SetThresholdActivity(const unsigned char& activity) = 0;
  virtual HRESULT GetThresholdActivity(unsigned char& activity) = 0;

  // The projection: along the mesh normals (normal on) or along the direction.
  virtual HRESULT SetDirection(const VOQIGSMDirection_var& direction) = 0;
  virtual HRESULT GetDirection(VOQIGSMDirection_var& direction) = 0;
  virtual HRESULT SetNormal(const unsigned char& normal) = 0;
  virtual HRESULT GetNormal(unsigned char& normal) = 0;
};
VOQDeclareHandle(VOQITrnRefineTerrain);
inline constexpr IID IID_VOQITrnRefineTerrain = VOQITrnRefineTerrain::ClassId();
