#pragma once
// The generation request of an object: what the drafting asks an object when it generates
// a drawing view of the part that holds it. One generation of a view runs, on the object's
// one request, GetTemporaryGeometry (bodies that the drafting draws in the view), then
// GetSymbolicRep (texts placed where the drafting drew those bodies), then ReleaseTmpGeomety
// (the bodies may go).
//
// Objects answer it through a kept tie (kind 7) over an implementation derived from
// VOQDftGenRequestAdpt (through VOQCldFtrBaseDftGenRequest for cloud features), whose
// operations of the same names carry the contracts. The operations, in the order of the
// interface: GetGenRequest, GetResults, GetLightResults, GetTemporaryGeometry,
// ReleaseTmpGeomety, GetSymbolicRep, GetOpenDependencies.
#include "VOQBaseUnknown.h"
#include "VOQDftGenResult.h"
#include "VOQIDftGenSRFactory.h"
#include "VOQIUnknownList.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQDftGenContext;

class VOQIDftGenRequest : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenRequest)
 public:
  virtual HRESULT GetGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) const = 0;
  virtual HRESULT GetResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) const = 0;
  virtual HRESULT GetLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) = 0;
  virtual HRESULT GetTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) = 0;
  virtual HRESULT ReleaseTmpGeomety() = 0;
  virtual HRESULT GetSymbolicRep(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                                 VOQIUnknownList** list) = 0;
  virtual HRESULT GetOpenDependencies(VOQIUnknownList** dependencies) = 0;
};
VOQDeclareHandle(VOQIDftGenRequest);
inline constexpr IID IID_VOQIDftGenRequest = VOQIDftGenRequest::ClassId();

// Forwarder of ties implementing VOQIDftGenRequest for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIDftGenRequest : public VOQTieData<VOQIDftGenRequest> {
  Impl* I() const { return static_cast<Impl*>(this->tieImpl_); }

 public:
  HRESULT GetGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) const override {
    return I()->GetGenRequest(context, requests);
  }
  HRESULT GetResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) const override {
    return I()->GetResults(context, results, count);
  }
  HRESULT GetLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetLightResults(context, results, count);
  }
  HRESULT GetTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetTemporaryGeometry(context, results, count);
  }
  HRESULT ReleaseTmpGeomety() override { return I()->ReleaseTmpGeomety(); }
  HRESULT GetSymbolicRep(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                         VOQIUnknownList** list) override {
    return I()->GetSymbolicRep(context, factory, kind, list);
  }
  HRESULT GetOpenDependencies(VOQIUnknownList** dependencies) override {
    return I()->GetOpenDependencies(dependencies);
  }
};
