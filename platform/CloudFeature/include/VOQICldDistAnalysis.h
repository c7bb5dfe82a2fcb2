#pragma once
// The host's distance-analysis feature: the data of an analysis of the distances between
// source features and target features (clouds, meshes, surfaces), which the analysis's build
// hands to VOQCldTopDistAnalysisOper, and what the build stores back. A "TrnDistAnalysis"
// feature of catalog "VeltrixPhase2.feat" answers it through a platform extension that keeps
// the data for the feature's lifetime.
//
// Data, with the values of a new analysis:
//   sources, targets      lists of features, empty;
//   normal                1: measure along the targets' normals; 0: along the direction;
//   direction             a direction feature (answers VOQIGSMDirection), none;
//   parameters            accuracy 0.1, sampling -1.0, only-orthogonal 1, absolute 0,
//                         threshold -1.0 (lengths in millimetres; see the operator);
//   step                  -1.0 (the sampling step of source polylines; <= 0: none);
//   result-type switch    0 (non-zero: the operator's result type 2, with deviation vectors);
//   analysis mode         0 (how the host presents the analysis; kept, not interpreted);
//   result record         empty (VOQCldDistAnalysisRes::Init);
//   tessellation          list of features holding the tessellated targets, empty;
//   colour map            a colour-map feature (answers VOQICldColorMap), none.
//
// Storing a result record with points also sets the colour map's range (when the map
// answers VOQICldColorMap) to the record's minimum and maximum.
//
// Every getter answers S_OK and writes its outputs (lists are replaced); it answers E_FAIL
// with its outputs untouched when the fault point "VOQICldDistAnalysis::<operation>" is armed
// (e.g. "VOQICldDistAnalysis::GetSources"). Setters answer S_OK, or E_FAIL under their
// fault point. Handles are kept counted.
#include "VOQBaseUnknown.h"
#include "VOQCldDistAnalysisRes.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

class VOQICldDistAnalysis : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldDistAnalysis)
 public:
  virtual HRESULT GetTargets(VOQListValVOQISpecObject_var& targets) = 0;
  virtual HRESULT GetSources(VOQListValVOQISpecObject_var& sources) = 0;
  virtual HRESULT GetNormal(int& normal) = 0;
  virtual HRESULT GetDirection(VOQISpecObject_var& direction) = 0;
  virtual HRESULT GetParameters(double& accuracy, double& sampling, int& onlyOrtho, int& absolute,
                                double& threshold) = 0;
  virtual HRESULT GetStep(double& step) = 0;
  virtual HRESULT GetResultTypeSwitch(int& resultType) = 0;
  virtual HRESULT SetResult(const VOQCldDistAnalysisRes& result) = 0;
  virtual HRESULT SetTessel(const VOQListValVOQISpecObject_var& tessel) = 0;
  virtual HRESULT GetColorMap(VOQISpecObject_var& colorMap) = 0;

  virtual HRESULT SetColorMap(const VOQISpecObject_var& colorMap) = 0;
  virtual HRESULT SetDirection(const VOQISpecObject_var& direction) = 0;
  virtual HRESULT SetParameters(double accuracy, double sampling, int onlyOrtho, int absolute, double threshold) = 0;
  virtual HRESULT SetResultTypeSwitch(int resultType) = 0;
  virtual HRESULT SetAnalysisMode(int mode) = 0;

  virtual HRESULT SetTargets(const VOQListValVOQISpecObject_var& targets) = 0;
  virtual HRESULT SetSources(const VOQListValVOQISpecObject_var& sources) = 0;
  virtual HRESULT SetNormal(int normal) = 0;
  virtual HRESULT SetStep(double step) = 0;
  virtual HRESULT GetResult(VOQCldDistAnalysisRes& result) = 0;
  virtual HRESULT GetTessel(VOQListValVOQISpecObject_var& tessel) = 0;
  virtual HRESULT GetAnalysisMode(int& mode) = 0;
};
VOQDeclareHandle(VOQICldDistAnalysis);
inline constexpr IID IID_VOQICldDistAnalysis = VOQICldDistAnalysis::ClassId();
