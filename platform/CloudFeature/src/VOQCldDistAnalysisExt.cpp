// The host's distance-analysis data on "TrnDistAnalysis" features: a data extension that
// keeps the analysis's inputs, parameters and results (VOQICldDistAnalysis gives the values
// of a new analysis). The feature's container releases it with the feature's other
// extensions, which drops the handles it keeps on other features.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQICldColorMap.h"
#include "VOQICldDistAnalysis.h"

// Holds a distance analysis in plain members and computes nothing: inputs and parameters are set
// and read back, and a result computed elsewhere is deposited with SetResult. The values live in
// this object, not in the feature's attributes. Nearly all operations are copies through the Get
// and Set templates; SetResult alone acts on another object, passing the result's extent to the
// colour map. Each operation first asks VOQFaultPoints under its own name and, on a hit, answers
// E_FAIL with nothing changed.
class VOQCldDistAnalysisExt : public VOQICldDistAnalysis {
  VOQDeclareClass
 public:
  HRESULT GetTargets(VOQListValVOQISpecObject_var& targets) override {
    return Get("VOQICldDistAnalysis::GetTargets", targets, targets_);
  }
  HRESULT GetSources(VOQListValVOQISpecObject_var& sources) override {
    return Get("VOQICldDistAnalysis::GetSources", sources, sources_);
  }
  HRESULT GetNormal(int& normal) override { return Get("VOQICldDistAnalysis::GetNormal", normal, normal_); }
  HRESULT GetDirection(VOQISpecObject_var& direction) override {
    return Get("VOQICldDistAnalysis::GetDirection", direction, direction_);
  }
  // The five values are answered together or not at all: a hit on the fault point leaves every
  // output untouched.
  HRESULT GetParameters(double& accuracy, double& sampling, int& onlyOrtho, int& absolute,
                        double& threshold) override {
    if (VOQFaultPoints::Hit("VOQICldDistAnalysis::GetParameters")) return E_FAIL;
    accuracy = accuracy_;
    sampling = sampling_;
    onlyOrtho = onlyOrtho_;
    absolute = absolute_;
    threshold = threshold_;
    return S_OK;
  }
  HRESULT GetStep(double& step) override { return Get("VOQICldDistAnalysis::GetStep", step, step_); }
  HRESULT GetResultTypeSwitch(int& resultType) override {
    return Get("VOQICldDistAnalysis::GetResultTypeSwitch", resultType, resultType_);
  }
  // Stores the result, then gives its minimum and maximum to the colour map as the new range. The
  // map must already be set: SetColorMap does not pass on the range of a result stored earlier.
  HRESULT SetResult(const VOQCldDistAnalysisRes& result) override {
    if (VOQFaultPoints::Hit("VOQICldDistAnalysis::SetResult")) return E_FAIL;
    result_ = result;
    // The member is a handle on a feature, and this assignment asks it for the colour-map
    // interface. The handle is null when no map is set or the feature lacks that interface, and
    // the result is then simply kept.
    VOQICldColorMap_var map = colorMap_;
    // An empty result has no extent to show, so the map keeps its former range. The answer of
    // SetRange is not read: if the map refuses the range, the result is still stored and S_OK
    // answered. Only the range changes here; levels already stored in the map wait for its
    // Refresh.
    if (map && result.GetNbPoints() > 0) map->SetRange(result.GetMinimum(), result.GetMaximum());
    return S_OK;
  }
  HRESULT SetTessel(const VOQListValVOQISpecObject_var& tessel) override {
    return Set("VOQICldDistAnalysis::SetTessel", tessel_, tessel);
  }
  // Answers S_OK with a null handle when no map has been set, so callers test the handle as well
  // as the status. GetDirection behaves the same.
  HRESULT GetColorMap(VOQISpecObject_var& colorMap) override {
    return Get("VOQICldDistAnalysis::GetColorMap", colorMap, colorMap_);
  }

  HRESULT SetColorMap(const VOQISpecObject_var& colorMap) override {
    return Set("VOQICldDistAnalysis::SetColorMap", colorMap_, colorMap);
  }
  HRESULT SetDirection(const VOQISpecObject_var& direction) override {
    return Set("VOQICldDistAnalysis::SetDirection", direction_, direction);
  }
  // Values are stored as given, without a range check, so the negative initial values of sampling
  // and threshold can also be set again.
  HRESULT SetParameters(double accuracy, double sampling, int onlyOrtho, int absolute, double threshold) override {
    if (VOQFaultPoints::Hit("VOQICldDistAnalysis::SetParameters")) return E_FAIL;
    accuracy_ = accuracy;
    sampling_ = sampling;
    onlyOrtho_ = onlyOrtho;
    absolute_ = absolute;
    threshold_ = threshold;
    return S_OK;
  }
  HRESULT SetResultTypeSwitch(int resultType) override {
    return Set("VOQICldDistAnalysis::SetResultTypeSwitch", resultType_, resultType);
  }
  HRESULT SetAnalysisMode(int mode) override { return Set("VOQICldDistAnalysis::SetAnalysisMode", mode_, mode); }

  HRESULT SetTargets(const VOQListValVOQISpecObject_var& targets) override {
    return Set("VOQICldDistAnalysis::SetTargets", targets_, targets);
  }
  HRESULT SetSources(const VOQListValVOQISpecObject_var& sources) override {
    return Set("VOQICldDistAnalysis::SetSources", sources_, sources);
  }
  HRESULT SetNormal(int normal) override { return Set("VOQICldDistAnalysis::SetNormal", normal_, normal); }
  HRESULT SetStep(double step) override { return Set("VOQICldDistAnalysis::SetStep", step_, step); }
  HRESULT GetResult(VOQCldDistAnalysisRes& result) override {
    return Get("VOQICldDistAnalysis::GetResult", result, result_);
  }
  HRESULT GetTessel(VOQListValVOQISpecObject_var& tessel) override {
    return Get("VOQICldDistAnalysis::GetTessel", tessel, tessel_);
  }
  HRESULT GetAnalysisMode(int& mode) override { return Get("VOQICldDistAnalysis::GetAnalysisMode", mode, mode_); }

 private:
  // Copies the field to the caller's variable. Both arguments have the same type T, so an output
  // whose type differs from its field does not compile.
  template <class T>
  static HRESULT Get(const char* faultPoint, T& out, const T& value) {
    if (VOQFaultPoints::Hit(faultPoint)) return E_FAIL;
    out = value;
    return S_OK;
  }
  // The field comes before the new value, whereas in Get the caller's variable comes first; with
  // equal types, swapped arguments to Get could compile and copy the wrong way.
  template <class T>
  static HRESULT Set(const char* faultPoint, T& field, const T& value) {
    if (VOQFaultPoints::Hit(faultPoint)) return E_FAIL;
    field = value;
    return S_OK;
  }

  // The initial values below are what the getters answer until the matching setter is called; the
  // lists start empty and the feature handles null.
  VOQListValVOQISpecObject_var sources_, targets_, tessel_;
  int normal_ = 1;
  VOQISpecObject_var direction_;
  double accuracy_ = 0.1, sampling_ = -1.0;
  int onlyOrtho_ = 1, absolute_ = 0;
  double threshold_ = -1.0, step_ = -1.0;
  int resultType_ = 0, mode_ = 0;
  VOQCldDistAnalysisRes result_;
  VOQISpecObject_var colorMap_;
};

VOQImplementClass(VOQCldDistAnalysisExt, TypeOfClass_DataExtension, VOQICldDistAnalysis, "TrnDistAnalysis")

namespace {
VOQBaseUnknown* NewDistAnalysis() { return new VOQCldDistAnalysisExt; }
VOQBaseUnknown* CreateDistAnalysis(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldDistAnalysisExt::MetaObject(), VOQICldDistAnalysis::ClassId(),
                     &NewDistAnalysis);
}
// Creation goes from this entry to CreateDistAnalysis, which gives ToCreateBOA the function that
// makes the object.
VOQFillDictionary distAnalysisEntry{VOQCldDistAnalysisExt::MetaObject(), VOQICldDistAnalysis::MetaObject(),
                                    &CreateDistAnalysis, nullptr, 1};
}  // namespace
