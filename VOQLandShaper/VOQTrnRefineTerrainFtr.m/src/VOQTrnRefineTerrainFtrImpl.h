#pragma once
// The accessors of the refine-terrain feature ("TrnRefineTerrain"): VOQITrnRefineTerrain as a
// BOA data extension of the feature, and the feature's application context (VOQICldAppContext)
// through a kind-6 tie on the same object.
//
// The object keeps the feature's attribute access and the keys of its attributes, obtained
// once at creation; without an access it has no keys and every accessor answers what the
// platform's attribute managers answer for a null access (E_FAIL).
//
// Clouds: "Cloud" lists one "TrnElementBase" sub-feature per input cloud, an indexed element
// list (VOQFeatureElementList: GetNbClouds counts the entries; an index outside 1 to their
// number answers E_INVALIDARG; an entry without sub-feature answers E_FAIL to the operations
// that need one, RemoveCloud removes it all the same).
#include "VOQFeatureElementList.h"
#include "VOQICldAppContext.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQITrnRefineTerrain.h"
#include "VOQRegistrationKit.h"

class VOQTrnRefineTerrainFtrImpl : public VOQITrnRefineTerrain {
  VOQDeclareModuleClass(VOQTrnRefineTerrainFtrImpl)
 public:
  VOQTrnRefineTerrainFtrImpl();
  ~VOQTrnRefineTerrainFtrImpl() override;
  VOQTrnRefineTerrainFtrImpl(const VOQTrnRefineTerrainFtrImpl&) = delete;
  VOQTrnRefineTerrainFtrImpl& operator=(const VOQTrnRefineTerrainFtrImpl&) = delete;

  HRESULT SetMesh(const VOQISpecObject_var& mesh) override;
  HRESULT GetMesh(VOQISpecObject_var& mesh) override;
  // Makes a "TrnElementBase" sub-feature in the feature's container holding the cloud as
  // its "Element", coloured as the cloud's points are shown (VOQCldDftGenServices::GetColor,
  // kind 4; black when they have no colour) with alpha 255, given the cloud's point symbol
  // (VOQTrnFeatureServices::GetSymbol; 1 when it has none), and appends it to "Cloud":
  // the status of the append. E_FAIL for a null cloud, a feature without container, and
  // when no sub-feature could be made (nothing is changed then).
  HRESULT AddCloud(const VOQISpecObject_var& cloud) override;
  // index := 0, then the index of the first entry whose sub-feature holds `cloud`; the
  // status of reading "Cloud".
  HRESULT GetCloudIndex(const VOQISpecObject_var& cloud, int& index) override;
  HRESULT GetCloudElement(VOQISpecObject_var& cloud, int index) override;
  // Removes entry `index` from "Cloud" (the sub-feature stays in its container).
  HRESULT RemoveCloud(int index) override;
  // count := 0, then the number of entries of "Cloud" when it can be read.
  HRESULT GetNbClouds(int& count) override;
  // Appends the "Element" of every entry, in order, skipping entries without sub-feature or
  // without cloud; the status of reading "Cloud".
  HRESULT GetClouds(VOQListValVOQISpecObject_var& clouds) override;
  HRESULT GetCloudSymbol(unsigned char& symbol, int index) override;
  HRESULT SetCloudSymbol(unsigned char symbol, int index) override;
  // Reads "Red", "Green", "Blue", "Alpha" of the entry's sub-feature, stopping at the first
  // failed read (its status is answered); when the sub-feature exists the four outputs are
  // written, those not read as 0.
  HRESULT GetCloudColor(unsigned char& red, unsigned char& green, unsigned char& blue, unsigned char& alpha,
                        int index) override;
  // Writes the four components in that order, stopping at the first failure.
  HRESULT SetCloudColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                        int index) override;
  HRESULT SetSurvey(const unsigned char& survey) override;
  HRESULT GetSurvey(unsigned char& survey) override;
  HRESULT SetThresholdParm(const VOQIZvrParm_var& parm) override;
  // Through the parameter's stored value (millimetres): the status of the store when the
  // parameter exists and answers VOQIParmAsStored, else E_FAIL (the value untouched when
  // reading).
  HRESULT SetThreshold(double threshold) override;
  // E_FAIL when "ThresholdParm" holds no parameter, else the status of the read.
  HRESULT GetThresholdParm(VOQIZvrParm_var& parm) override;
  HRESULT GetThreshold(double& threshold) override;
  // Shows the threshold parameter when the activity is 1 (not hidden, enabled, read-write)
  // and hides it otherwise (hidden, disabled, read-only), when there is one; then writes
  // "ThresholdActivity" and answers that status.
  HRESULT SetThresholdActivity(const unsigned char& activity) override;
  HRESULT GetThresholdActivity(unsigned char& activity) override;
  HRESULT SetDirection(const VOQIGSMDirection_var& direction) override;
  // E_FAIL when "Direction" holds no direction, else the status of the read.
  HRESULT GetDirection(VOQIGSMDirection_var& direction) override;
  HRESULT SetNormal(const unsigned char& normal) override;
  HRESULT GetNormal(unsigned char& normal) override;

  // VOQICldAppContext, through the tie: "AppContext" (read into 0 first).
  HRESULT SetAppContext(int context);
  HRESULT GetAppContext(int& context);

 private:
  VOQFeatureElementList Clouds() const { return {access_, cloudKey_}; }

  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var meshKey_;
  VOQISpecAttrKey_var cloudKey_;
  VOQISpecAttrKey_var surveyKey_;
  VOQISpecAttrKey_var thresholdParmKey_;
  VOQISpecAttrKey_var thresholdActivityKey_;
  VOQISpecAttrKey_var directionKey_;
  VOQISpecAttrKey_var normalKey_;
  VOQISpecAttrKey_var appContextKey_;
};
