#pragma once
// The base of the generation requests of cloud features (over VOQDftGenRequestAdpt): it
// keeps the list of the temporary bodies a subclass makes for one generation, and hands the
// drafting's two generation calls to the subclass's implementations:
// GetTmpGeometry -> GetTmpGeometryImpl, GetSymbolicRep -> GetSymbolicRepImpl (the base's
// implementations answer E_NOTIMPL with nothing).
//
// The temporary-geometry list owns nothing: its bodies belong to their geometric factory
// until the subclass removes them (its release of temporary geometry).
#include "VOQDftGenRequestAdpt.h"
#include "VOQGeometry.h"
#include "VOQIDftGenSymbolicRep.h"

class VOQCldFtrBaseDftGenRequest : public VOQDftGenRequestAdpt {
  VOQDeclareClass
 public:
  VOQCldFtrBaseDftGenRequest() = default;
  ~VOQCldFtrBaseDftGenRequest() override;

  HRESULT GetTmpGeometry(const VOQDftGenContext* context, VOQDftGenResult** results, int* count) override;
  HRESULT GetSymbolicRep(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                         VOQIUnknownList** list) override;

  virtual HRESULT GetTmpGeometryImpl(const VOQDftGenContext* context, VOQDftGenResult** results, int* count);
  virtual HRESULT GetSymbolicRepImpl(const VOQDftGenContext* context, VOQIDftGenSRFactory* factory, const IID& kind,
                                     VOQIUnknownList** list);

  // Appends the representation `rep` to `*list`, made first (a VOQUnknownList) when it is
  // null. E_INVALIDARG for a null `list` or `rep`; E_OUTOFMEMORY when no list can be made.
  static HRESULT AddText(VOQIUnknownList** list, VOQIDftGenSymbolicRep* rep);

 protected:
  VOQListPtrVOQGeometry tmpGeometry_;
};
