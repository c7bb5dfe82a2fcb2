#pragma once
// The 3D visualisation of an object: the representation (VOQRep) that the host's
// visualisation shows for it, built on demand and kept until the object says it changed.
//
// Cloud bodies and cells answer it (the platform's VOQCldBodyVisu, VOQCldCellVisu); modules
// register it for their own late types as a kept tie (kind 7) over a VOQExtIVisu subclass,
// whose operations of the same names carry the contracts (see VOQExtIVisu.h).
//
// The operations, in the order of the interface's table: BuildRep, GiveRep,
// GiveContextualRep, ModifyRep, UnreferenceRep, BuildRepPath, EmptyRepPath, DecodeGraphic,
// GetRep, IsHighlightValid, SetVisuRep, SetRepNotUpToDate, IsRepUpToDate.
#include "VOQBaseUnknown.h"
#include "VOQNotification.h"
#include "VOQPathElement.h"
#include "VOQRep.h"
#include "VOQRepPath.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQI3DGeoVisu : public VOQBaseUnknown {
  VOQDeclareInterface(VOQI3DGeoVisu)
 public:
  virtual VOQRep* BuildRep() = 0;
  virtual VOQRep* GiveRep() = 0;
  virtual VOQRep* GiveContextualRep(const VOQPathElement* context) = 0;
  virtual int ModifyRep(const VOQNotification& notification) = 0;
  virtual void UnreferenceRep() = 0;
  virtual HRESULT BuildRepPath(VOQPathElement& path, VOQRepPath& repPath) = 0;
  virtual HRESULT EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath) = 0;
  virtual HRESULT DecodeGraphic(const VOQRepPath& repPath, VOQBaseUnknown*& element) = 0;
  virtual VOQRep* GetRep() = 0;
  virtual int IsHighlightValid() = 0;
  virtual void SetVisuRep(VOQRep* rep) = 0;
  virtual void SetRepNotUpToDate() = 0;
  virtual int IsRepUpToDate() = 0;
};
VOQDeclareHandle(VOQI3DGeoVisu);

// Forwarder of ties implementing VOQI3DGeoVisu for an implementation class `Impl` (a
// VOQExtIVisu subclass): each operation calls the implementation's operation of the same
// name with the same arguments.
template <class Impl>
class VOQTieVOQI3DGeoVisu : public VOQTieData<VOQI3DGeoVisu> {
 public:
  VOQRep* BuildRep() override { return impl()->BuildRep(); }
  VOQRep* GiveRep() override { return impl()->GiveRep(); }
  VOQRep* GiveContextualRep(const VOQPathElement* context) override { return impl()->GiveContextualRep(context); }
  int ModifyRep(const VOQNotification& notification) override { return impl()->ModifyRep(notification); }
  void UnreferenceRep() override { impl()->UnreferenceRep(); }
  HRESULT BuildRepPath(VOQPathElement& path, VOQRepPath& repPath) override {
    return impl()->BuildRepPath(path, repPath);
  }
  HRESULT EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath) override {
    return impl()->EmptyRepPath(path, repPath);
  }
  HRESULT DecodeGraphic(const VOQRepPath& repPath, VOQBaseUnknown*& element) override {
    return impl()->DecodeGraphic(repPath, element);
  }
  VOQRep* GetRep() override { return impl()->GetRep(); }
  int IsHighlightValid() override { return impl()->IsHighlightValid(); }
  void SetVisuRep(VOQRep* rep) override { impl()->SetVisuRep(rep); }
  void SetRepNotUpToDate() override { impl()->SetRepNotUpToDate(); }
  int IsRepUpToDate() override { return impl()->IsRepUpToDate(); }

 private:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
