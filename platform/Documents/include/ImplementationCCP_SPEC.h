#pragma once
// The platform's clipboard behaviour of a feature container (VOQICutAndPastable through a
// tie). It removes the features the container keeps (its members, and the feature
// extensions it stores) in its native format; the stand-in offers no copy, paste or link
// format, so its copy operations are never reached through the host and answer nothing.
#include "VOQICutAndPastable.h"

class ImplementationCCP_SPEC : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // The name of the native format (registered by the first clipboard behaviour made).
  static constexpr const char* NativeCopyFormat = "VOQSpecNativeFormat";

  // Registers the native format.
  ImplementationCCP_SPEC();
  ~ImplementationCCP_SPEC() override;

  // Empty lists (new, the caller's); 0 or null.
  virtual VOQListOfVOQFormat* ListExtractFormats(const VOQListValVOQBaseUnknown_var* objects);
  virtual int BoundaryExtract(VOQListOfVOQPathElement& boundary, const VOQListValVOQBaseUnknown_var* objects,
                              const VOQFormat* format);
  virtual VOQBaseUnknown* Extract(VOQListOfVOQPathElement& boundary, const VOQFormat* format);
  virtual VOQListOfVOQFormat* ListPasteFormats(VOQBaseUnknown* clipboard);
  virtual VOQListValVOQBaseUnknown_var* Paste(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                              const VOQFormat* format);
  virtual VOQListValVOQBaseUnknown_var* Create(VOQBaseUnknown* clipboard, const VOQFormat* format);
  virtual int Update(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format);
  virtual VOQListOfVOQFormat* ListLinkFormats(VOQBaseUnknown* clipboard);
  virtual VOQListValVOQBaseUnknown_var* Link(VOQBaseUnknown* clipboard, VOQListValVOQBaseUnknown_var* target,
                                             const VOQFormat* format);

  // A new list (the caller's) holding the native format, or empty when it is not registered.
  virtual VOQListOfVOQFormat* ListRemoveFormats(const VOQListValVOQBaseUnknown_var* objects);
  // In the native format only (else 0, nothing appended): appends to *removed (when given)
  // the path (container, feature) of each feature of `objects` that the container keeps,
  // once each, and answers how many paths make the boundary.
  virtual int BoundaryRemove(VOQListValVOQBaseUnknown_var& objects, VOQListOfVOQPathElement* removed,
                             const VOQFormat* format);
  // In the native format only (else 0): takes each feature of `objects` that the container
  // keeps out of the model (VOQISpecObject::RemoveFromModel: a member leaves the container,
  // an extension its feature and the container); answers how many were removed. The
  // objects live on while `objects` holds them.
  virtual int Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format);

 private:
  // The features of `objects` that the container (the object this behaviour extends) keeps.
  std::vector<VOQBaseUnknown*> Kept(const VOQListValVOQBaseUnknown_var& objects) const;
};
