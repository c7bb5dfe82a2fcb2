#pragma once
// The drafting's adapter for the implementations of an object's generation request
// (VOQIDftGenRequest and VOQIDftPublicGenRequest, reached through ties). It answers every
// operation; a subclass overrides what its object generates.
//
// The adapter generates nothing: GetTemporaryGeometry asks GetTmpGeometry, which answers
// S_FALSE with no result (count 0, results null); GetResults, GetGenRequest,
// GetOpenDependencies, GetSymbolicRep and GetPublicLoadDependencies answer S_FALSE with
// nothing (their outputs null or 0); ReleaseTmpGeomety S_OK; GetLightResults and the hybrid
// forms E_NOTIMPL. Null outputs: E_INVALIDARG. Each public operation answers with the
// request's own (GetPublicTemporaryGeometry with GetTemporaryGeometry, and so on), and
// GetKeyOfResponsibleApplication with the load module of the implementation's class.
#include "VOQBaseUnknown.h"
#include "VOQDftGenResult.h"
#include "VOQIDftGenSRFactory.h"
#include "VOQIUnknownList.h"
#include "VOQString.h"

class VOQDftGenContext;

class VOQDftGenRequestAdpt : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQDftGenRequestAdpt() = default;
  ~VOQDftGenRequestAdpt() override;

  virtual HRESULT GetKeyOfResponsibleApplication(VOQString& key);
  virtual HRESULT GetPublicOpenDependencies(VOQIUnknownList** dependencies);
  virtual HRESULT GetPublicLoadDependencies(VOQIUnknownList** dependencies);
  virtual HRESULT GetPublicGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests);
  virtual HRESULT GetPublicResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetPublicHybridResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetPublicLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetPublicTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetPublicHybridTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                   int* count);
  virtual HRESULT ReleasePublicTemporaryGeometry();
  virtual HRESULT ReleasePublicHybridTemporaryGeometry();
  virtual HRESULT GetPublicSymbolicRepresentations(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory,
                                                   const IID& kind, VOQIUnknownList** list);
  virtual HRESULT GetLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  // The request's temporary geometry: the results, a new array (new[]) of `*count` entries
  // that the caller deletes (delete[]); the bodies stay its factory's.
  virtual HRESULT GetTmpGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT ReleaseTmpGeomety();
  // The request's symbolic representations for `kind`, made with `factory` and appended to
  // `*list` (made on the first one when null).
  virtual HRESULT GetSymbolicRep(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                                 VOQIUnknownList** list);
  virtual HRESULT GetOpenDependencies(VOQIUnknownList** dependencies);
  virtual HRESULT GetGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) const;
  virtual HRESULT GetResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) const;
};
