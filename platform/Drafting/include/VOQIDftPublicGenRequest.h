/*
 * Declares an abstract interface for asking an object about its part in a drawing view, and the
 * tie template that carries its calls to an implementation class. A call on a tie reaches the
 * override here, which passes its arguments on to the operation of the same name on the `Impl`
 * object and returns that HRESULT unchanged. The forwarder checks no argument and holds no state
 * between calls, so contracts, null checks and bookkeeping are the business of `Impl`. A caller
 * that asks for temporary geometry ends its use with the matching release operation.
 */
#pragma once
// The public form of an object's generation request (VOQIDftGenRequest), through which
// drafting applications other than the host's own reach it. The stand-in's adapter
// (VOQDftGenRequestAdpt) answers each public operation with the request's own; the hybrid
// forms (geometry of several modelers at once) are not known to the stand-in.
//
// The operations, in the order of the interface: GetKeyOfResponsibleApplication,
// GetPublicOpenDependencies, GetPublicLoadDependencies, GetPublicGenRequest,
// GetPublicResults, GetPublicHybridResults, GetPublicLightResults,
// GetPublicTemporaryGeometry, GetPublicHybridTemporaryGeometry,
// ReleasePublicTemporaryGeometry, ReleasePublicHybridTemporaryGeometry,
// GetPublicSymbolicRepresentations.
#include "VOQBaseUnknown.h"
#include "VOQDftGenResult.h"
#include "VOQIDftGenSRFactory.h"
#include "VOQIUnknownList.h"
#include "VOQString.h"
#include "VOQTie.h"
#include "VOQVar.h"

// A forward declaration is enough, since the context is passed here by pointer and not looked
// into.
class VOQDftGenContext;

// The order of these virtual operations fixes the layout of the virtual table. Inserting or moving
// one breaks callers that are not rebuilt with this header.
class VOQIDftPublicGenRequest : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftPublicGenRequest)
 public:
  virtual HRESULT GetKeyOfResponsibleApplication(VOQString& key) = 0;
  virtual HRESULT GetPublicOpenDependencies(VOQIUnknownList** dependencies) = 0;
  virtual HRESULT GetPublicLoadDependencies(VOQIUnknownList** dependencies) = 0;
  virtual HRESULT GetPublicGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) = 0;
  virtual HRESULT GetPublicResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) = 0;
  virtual HRESULT GetPublicHybridResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) = 0;
  virtual HRESULT GetPublicLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) = 0;
  // The bodies must stay available until ReleasePublicTemporaryGeometry. That call takes no
  // argument, so an implementation has to remember by itself what it handed out.
  virtual HRESULT GetPublicTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                             int* count) = 0;
  virtual HRESULT GetPublicHybridTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                                   int* count) = 0;
  virtual HRESULT ReleasePublicTemporaryGeometry() = 0;
  virtual HRESULT ReleasePublicHybridTemporaryGeometry() = 0;
  // `factory` makes the representations, and `kind` is the IID that its CreateSymbolicRep expects,
  // such as IID_VOQIDftGenSRGeoReplText for a text.
  virtual HRESULT GetPublicSymbolicRepresentations(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory,
                                                   const IID& kind, VOQIUnknownList** list) = 0;
};
VOQDeclareHandle(VOQIDftPublicGenRequest);
inline constexpr IID IID_VOQIDftPublicGenRequest = VOQIDftPublicGenRequest::ClassId();

// Forwarder of ties implementing VOQIDftPublicGenRequest for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIDftPublicGenRequest : public VOQTieData<VOQIDftPublicGenRequest> {
  // The cast is unchecked: `tieImpl_` must point to a live `Impl` before an operation is called
  // through the tie.
  Impl* I() const { return static_cast<Impl*>(this->tieImpl_); }

 public:
  // `Impl` needs all twelve operations under these names, with arguments that fit, or the template
  // does not compile for it.
  HRESULT GetKeyOfResponsibleApplication(VOQString& key) override { return I()->GetKeyOfResponsibleApplication(key); }
  HRESULT GetPublicOpenDependencies(VOQIUnknownList** dependencies) override {
    return I()->GetPublicOpenDependencies(dependencies);
  }
  HRESULT GetPublicLoadDependencies(VOQIUnknownList** dependencies) override {
    return I()->GetPublicLoadDependencies(dependencies);
  }
  HRESULT GetPublicGenRequest(const VOQDftGenContext* context, VOQIUnknownList** requests) override {
    return I()->GetPublicGenRequest(context, requests);
  }
  HRESULT GetPublicResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetPublicResults(context, results, count);
  }
  HRESULT GetPublicHybridResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetPublicHybridResults(context, results, count);
  }
  HRESULT GetPublicLightResults(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetPublicLightResults(context, results, count);
  }
  HRESULT GetPublicTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override {
    return I()->GetPublicTemporaryGeometry(context, results, count);
  }
  HRESULT GetPublicHybridTemporaryGeometry(const VOQDftGenContext* context, VOQDftGenResult** results,
                                           int* count) override {
    return I()->GetPublicHybridTemporaryGeometry(context, results, count);
  }
  // No context or body is passed on, so `Impl` finds what to release in its own state.
  HRESULT ReleasePublicTemporaryGeometry() override { return I()->ReleasePublicTemporaryGeometry(); }
  HRESULT ReleasePublicHybridTemporaryGeometry() override { return I()->ReleasePublicHybridTemporaryGeometry(); }
  HRESULT GetPublicSymbolicRepresentations(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory,
                                           const IID& kind, VOQIUnknownList** list) override {
    return I()->GetPublicSymbolicRepresentations(context, factory, kind, list);
  }
};
