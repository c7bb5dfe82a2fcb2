#pragma once
// The base of the visualisation extensions: what an object's VOQI3DGeoVisu does, for a
// module's subclass to build on. A module registers a kept tie (kind 7) of VOQI3DGeoVisu over
// its subclass for its late type; the tie forwards each operation to the operation of the
// same name here. A subclass overrides BuildRep (and any other operation it needs); the
// virtual operations come in the order of the interface.
//
// The representation: GiveRep builds it once (BuildRep) and keeps it, with one reference,
// until SetRepNotUpToDate (the next GiveRep builds it again and drops the old one),
// UnreferenceRep, SetVisuRep or the extension's end. The one it keeps is recorded in the
// scene graph as the representation of the extended object (VOQSceneGraph::GetRepOf).
// Pointers answered by GiveRep, GetRep and GiveContextualRep are not counted: they stay
// valid until the extension drops the representation; a caller that keeps one longer
// takes a reference.
//
// The extension's object is the one it extends (GetImpl()); it is bound before the
// constructor runs, so a subclass can query it from there on.
#include "VOQBaseUnknown.h"
#include "VOQNotification.h"
#include "VOQPathElement.h"
#include "VOQRep.h"
#include "VOQRepPath.h"

class VOQExtIVisu : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQExtIVisu() = default;
  ~VOQExtIVisu() override;

  // A new representation of the object, its one reference for the caller (GiveRep keeps
  // it), or null when there is nothing to show. A BuildRep that answers the representation
  // this extension keeps (taken through GiveRep) gives no new reference. The base builds
  // nothing: null.
  virtual VOQRep* BuildRep();
  // The kept representation, built first when there is none or it is not up to date. While
  // BuildRep runs from here, GiveRep answers what is kept (null at the first build) and
  // builds nothing, so a BuildRep may ask for it. A BuildRep that answers null leaves
  // nothing kept: GiveRep answers null and tries again next time.
  virtual VOQRep* GiveRep();
  // The representation under the context `context` (may be null): the stand-in keeps one
  // representation per object, so this is GiveRep().
  virtual VOQRep* GiveContextualRep(const VOQPathElement* context);
  // The object changed: a VOQDelete (or a kind of it) drops the representation
  // (UnreferenceRep); any other notification marks it not up to date. Answers 1 when a
  // representation was kept, 0 otherwise.
  virtual int ModifyRep(const VOQNotification& notification);
  // Drops the kept representation (its reference released, the scene graph's record
  // forgotten); nothing is built.
  virtual void UnreferenceRep();
  // Appends to `repPath` the representations the scene graph records for the objects of
  // `path` (root first; those that show none are passed over), then this object's own
  // (GiveRep), each unless it is the leaf already. S_OK; E_FAIL, nothing appended, when the
  // object gives no representation.
  virtual HRESULT BuildRepPath(VOQPathElement& path, VOQRepPath& repPath);
  // Removes from the end of `repPath` what BuildRepPath appends for `path`: while its leaf is
  // this object's representation or that of an object of `path`. S_OK when something was
  // removed, S_FALSE otherwise.
  virtual HRESULT EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath);
  // The object a pick designates: `repPath` must hold this object's kept representation;
  // the answer (counted, for the caller to release) is the object that shows the deepest
  // representation of the path at or below it (a cell picked in a body's picture gives the
  // cell). S_OK; E_FAIL with null when the path does not hold this object's representation.
  virtual HRESULT DecodeGraphic(const VOQRepPath& repPath, VOQBaseUnknown*& element);
  // The kept representation, up to date or not, or null; never builds.
  virtual VOQRep* GetRep();
  // 1 when a representation is kept and up to date (it can be highlighted), 0 otherwise.
  virtual int IsHighlightValid();
  // Keeps `rep` (a reference is taken; the caller keeps its own) as the up-to-date
  // representation, in place of the one kept; null drops it as UnreferenceRep does.
  virtual void SetVisuRep(VOQRep* rep);
  // The next GiveRep builds the representation again.
  virtual void SetRepNotUpToDate();
  // 1 when a representation is kept and up to date, 0 otherwise.
  virtual int IsRepUpToDate();

 protected:
  // Replaces the kept representation by `rep`, taking over the caller's reference (null:
  // nothing kept), and records it in the scene graph.
  void KeepRep(VOQRep* rep);
  // For representations that follow their object at every call: the first call builds and
  // keeps a representation; each later one builds a new one and moves its content into
  // the kept one (VOQRep::TakeContent), which stays the same object with its own settings,
  // up to date. Answers the kept representation (null when none could be built).
  VOQRep* GiveRefreshedRep();

 private:
  VOQRep* rep_ = nullptr;
  bool upToDate_ = false;
  bool building_ = false;
};
