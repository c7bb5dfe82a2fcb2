/*
 * Keeps one representation per object, built on demand through the virtual BuildRep and tied to
 * the object in the scene graph. Notifications only mark it stale, or drop it on a delete; the
 * rebuild waits for the next request. While a build runs, building_ makes a nested request return
 * the current representation, possibly null, instead of starting another build.
 */
#include "VOQExtIVisu.h"

#include <utility>

#include "VOQDelete.h"
#include "VOQSceneGraph.h"

VOQImplementClass(VOQExtIVisu, TypeOfClass_CodeExtension, VOQBaseUnknown, "")

namespace {
// Clears the build flag whatever way BuildRep leaves.
class BuildMark {
 public:
  explicit BuildMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~BuildMark() { flag_ = false; }
  BuildMark(const BuildMark&) = delete;
  BuildMark& operator=(const BuildMark&) = delete;

 private:
  bool& flag_;
};
}  // namespace

VOQExtIVisu::~VOQExtIVisu() { KeepRep(nullptr); }

// Takes over one reference to rep. The scene graph is pointed at the new one before the old is
// released, so it is not left with a released representation.
void VOQExtIVisu::KeepRep(VOQRep* rep) {
  VOQRep* previous = std::exchange(rep_, rep);
  upToDate_ = rep_ != nullptr;
  if (previous == rep) {
    if (rep) rep->Release();  // the kept one came back: no second reference
    return;
  }
  VOQSceneGraph::SetRepOf(GetImpl(), rep_);
  if (previous) previous->Release();
}

VOQRep* VOQExtIVisu::BuildRep() { return nullptr; }

VOQRep* VOQExtIVisu::GiveRep() {
  if (building_ || (rep_ && upToDate_)) return rep_;
  VOQRep* built = nullptr;
  {
    BuildMark mark(building_);
    built = BuildRep();
  }
  // BuildRep gave back the kept one without a new reference; KeepRep would release one too many.
  if (built && built == rep_) {
    upToDate_ = true;
    return rep_;
  }
  KeepRep(built);
  return rep_;
}

VOQRep* VOQExtIVisu::GiveRefreshedRep() {
  // The qualified call skips overrides such as the cell's GiveRep, which call this method and
  // would recurse without end.
  if (!rep_) return VOQExtIVisu::GiveRep();
  if (building_) return rep_;
  VOQRep* fresh = nullptr;
  {
    BuildMark mark(building_);
    fresh = BuildRep();
  }
  if (fresh && fresh != rep_) {
    // Moving the content keeps the pointer, so parents that hold this representation see the new
    // content.
    rep_->TakeContent(*fresh);
    fresh->Release();
  }
  upToDate_ = true;
  return rep_;
}

VOQRep* VOQExtIVisu::GiveContextualRep(const VOQPathElement*) { return GiveRep(); }

int VOQExtIVisu::ModifyRep(const VOQNotification& notification) {
  const int had = rep_ ? 1 : 0;
  if (notification.GetMetaObject()->IsAKindOf(VOQDelete::MetaObject()->GetName()))
    UnreferenceRep();
  else
    SetRepNotUpToDate();
  return had;
}

void VOQExtIVisu::UnreferenceRep() { KeepRep(nullptr); }

HRESULT VOQExtIVisu::BuildRepPath(VOQPathElement& path, VOQRepPath& repPath) {
  VOQRep* own = GiveRep();
  if (!own) return E_FAIL;
  for (int i = 0; i < path.GetSize(); ++i) {
    VOQRep* rep = VOQSceneGraph::GetRepOf(path[i]);
    if (rep && rep != own && repPath.GetLeaf() != rep) repPath.AddChildren(*rep);
  }
  if (repPath.GetLeaf() != own) repPath.AddChildren(*own);
  return S_OK;
}

HRESULT VOQExtIVisu::EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath) {
  // A null leaf is never ours, so the removal stops there, as it does at a foreign one.
  auto ours = [&](const VOQRep* rep) {
    if (rep && rep == rep_) return true;
    for (int i = 0; i < path.GetSize(); ++i)
      if (rep && VOQSceneGraph::GetRepOf(path[i]) == rep) return true;
    return false;
  };
  bool removed = false;
  while (ours(repPath.GetLeaf())) removed = repPath.RemoveChildren() || removed;
  return removed ? S_OK : S_FALSE;
}

HRESULT VOQExtIVisu::DecodeGraphic(const VOQRepPath& repPath, VOQBaseUnknown*& element) {
  element = nullptr;
  const int own = rep_ ? repPath.Locate(rep_) : -1;
  if (own < 0) return E_FAIL;
  // Searches from the leaf up to our own: four elements with ours at 1 try 3, 2, 1. The caller
  // must release the element found.
  for (int i = repPath.GetSize() - 1; i >= own; --i) {
    if (VOQBaseUnknown* object = VOQSceneGraph::GetObjectOf(repPath[i])) {
      element = object;
      element->AddRef();
      return S_OK;
    }
  }
  return E_FAIL;
}

VOQRep* VOQExtIVisu::GetRep() { return rep_; }

int VOQExtIVisu::IsHighlightValid() { return IsRepUpToDate(); }

void VOQExtIVisu::SetVisuRep(VOQRep* rep) {
  // KeepRep takes a reference over; this one leaves the caller's intact.
  if (rep) rep->AddRef();
  KeepRep(rep);
}

void VOQExtIVisu::SetRepNotUpToDate() { upToDate_ = false; }

int VOQExtIVisu::IsRepUpToDate() { return rep_ && upToDate_ ? 1 : 0; }
