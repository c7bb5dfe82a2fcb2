#pragma once
// The clipboard behaviour of a container: what it can extract (copy), paste, link and
// remove, in the host's formats (VOQFormat). The operations, in the order of the
// interface: ListExtractFormats, BoundaryExtract, Extract, ListPasteFormats, Paste, Create,
// Update, ListLinkFormats, Link, ListRemoveFormats, BoundaryRemove, Remove. The
// platform's behaviour for feature containers is ImplementationCCP_SPEC's; modules register
// ties of this interface over subclasses of it for their container types.
//
// The host removes objects in three steps (VOQCutAndPastableRemove): the formats the
// container offers for them, the boundary (the paths of everything the removal takes), then
// the removal of the boundary's leaves.
#include "VOQBaseUnknown.h"
#include "VOQFormat.h"
#include "VOQList.h"
#include "VOQPathElement.h"
#include "VOQTie.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);
using VOQListOfVOQPathElement = VOQList<VOQPathElement>;

class VOQICutAndPastable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICutAndPastable)
 public:
  // Copy: the formats (a new list, the caller's) in which `objects` can be extracted; the
  // boundary of the copy appended to `boundary` (its size); the clipboard object made of
  // it (counted), or null.
  virtual VOQListOfVOQFormat* ListExtractFormats(const VOQListValVOQBaseUnknown_var* objects) = 0;
  virtual int BoundaryExtract(VOQListOfVOQPathElement& boundary, const VOQListValVOQBaseUnknown_var* objects,
                              const VOQFormat* format) = 0;
  virtual VOQBaseUnknown* Extract(VOQListOfVOQPathElement& boundary, const VOQFormat* format) = 0;
  // Paste: the formats in which `clipboard` can be pasted here; the objects pasted (a new
  // list, the caller's), or null.
  virtual VOQListOfVOQFormat* ListPasteFormats(VOQBaseUnknown* clipboard) = 0;
  virtual VOQListValVOQBaseUnknown_var* Paste(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                              const VOQFormat* format) = 0;
  // The objects made from `clipboard` without pasting them; their update from it (1 when done).
  virtual VOQListValVOQBaseUnknown_var* Create(VOQBaseUnknown* clipboard, const VOQFormat* format) = 0;
  virtual int Update(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) = 0;
  // Links: the formats and the objects linked (a new list, the caller's), or null.
  virtual VOQListOfVOQFormat* ListLinkFormats(VOQBaseUnknown* clipboard) = 0;
  virtual VOQListValVOQBaseUnknown_var* Link(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                             const VOQFormat* format) = 0;
  // Removal: the formats in which `objects` can be removed (a new list, the caller's); the
  // paths of what the removal of `objects` takes, appended to *removed when given (the
  // number of paths of the boundary); the removal of `objects` (the number removed).
  virtual VOQListOfVOQFormat* ListRemoveFormats(const VOQListValVOQBaseUnknown_var* objects) = 0;
  virtual int BoundaryRemove(VOQListValVOQBaseUnknown_var& objects, VOQListOfVOQPathElement* removed,
                             const VOQFormat* format) = 0;
  virtual int Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) = 0;
};
VOQDeclareHandle(VOQICutAndPastable);

// Forwarder of ties implementing VOQICutAndPastable for an implementation class `Impl`:
// VOQTieVOQICutAndPastable<Impl>. A module whose tie implements an operation itself
// specialises VOQTieVOQICutAndPastable for its class over VOQTieVOQICutAndPastableBase.
template <class Impl>
class VOQTieVOQICutAndPastableBase : public VOQTieData<VOQICutAndPastable> {
 public:
  VOQListOfVOQFormat* ListExtractFormats(const VOQListValVOQBaseUnknown_var* objects) override {
    return impl()->ListExtractFormats(objects);
  }
  int BoundaryExtract(VOQListOfVOQPathElement& boundary, const VOQListValVOQBaseUnknown_var* objects,
                      const VOQFormat* format) override {
    return impl()->BoundaryExtract(boundary, objects, format);
  }
  VOQBaseUnknown* Extract(VOQListOfVOQPathElement& boundary, const VOQFormat* format) override {
    return impl()->Extract(boundary, format);
  }
  VOQListOfVOQFormat* ListPasteFormats(VOQBaseUnknown* clipboard) override { return impl()->ListPasteFormats(clipboard); }
  VOQListValVOQBaseUnknown_var* Paste(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                      const VOQFormat* format) override {
    return impl()->Paste(clipboard, target, format);
  }
  VOQListValVOQBaseUnknown_var* Create(VOQBaseUnknown* clipboard, const VOQFormat* format) override {
    return impl()->Create(clipboard, format);
  }
  int Update(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) override {
    return impl()->Update(clipboard, objects, format);
  }
  VOQListOfVOQFormat* ListLinkFormats(VOQBaseUnknown* clipboard) override { return impl()->ListLinkFormats(clipboard); }
  VOQListValVOQBaseUnknown_var* Link(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                     const VOQFormat* format) override {
    return impl()->Link(clipboard, target, format);
  }
  VOQListOfVOQFormat* ListRemoveFormats(const VOQListValVOQBaseUnknown_var* objects) override {
    return impl()->ListRemoveFormats(objects);
  }
  int BoundaryRemove(VOQListValVOQBaseUnknown_var& objects, VOQListOfVOQPathElement* removed,
                     const VOQFormat* format) override {
    return impl()->BoundaryRemove(objects, removed, format);
  }
  int Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) override {
    return impl()->Remove(objects, format);
  }

 protected:
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};

template <class Impl>
class VOQTieVOQICutAndPastable : public VOQTieVOQICutAndPastableBase<Impl> {};

// The host's removal of `objects` through the clipboard behaviour of `container` (its
// VOQICutAndPastable): the first format it offers, the boundary, then the removal of the
// boundary's leaves. The number of objects removed; E_FAIL when the container has no
// clipboard behaviour or offers no removal format for them.
HRESULT VOQCutAndPastableRemove(VOQBaseUnknown* container, VOQListValVOQBaseUnknown_var& objects, int& removed);
