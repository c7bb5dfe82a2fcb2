/*
 * Gives a feature container its clipboard behaviour, of which removal alone does any work: the
 * extract, paste, create, update and link operations answer with empty lists, null or zero.
 * ListRemoveFormats offers the native format that the constructor registers. BoundaryRemove then
 * turns a selection into paths, and Remove takes the features out of the model. Both filter their
 * input through Kept, so they agree on which objects belong to this container.
 */
#include "ImplementationCCP_SPEC.h"

#include <algorithm>

#include "VOQIContainer.h"
#include "VOQISpecObject.h"

VOQImplementClass(ImplementationCCP_SPEC, TypeOfClass_CodeExtension, VOQBaseUnknown, "VOQFeatCont")

ImplementationCCP_SPEC::ImplementationCCP_SPEC() { VOQFormat::RegisterFormat(NativeCopyFormat); }

ImplementationCCP_SPEC::~ImplementationCCP_SPEC() = default;

VOQListOfVOQFormat* ImplementationCCP_SPEC::ListExtractFormats(const VOQListValVOQBaseUnknown_var*) {
  return new VOQListOfVOQFormat;
}

int ImplementationCCP_SPEC::BoundaryExtract(VOQListOfVOQPathElement&, const VOQListValVOQBaseUnknown_var*,
                                            const VOQFormat*) {
  return 0;
}

VOQBaseUnknown* ImplementationCCP_SPEC::Extract(VOQListOfVOQPathElement&, const VOQFormat*) { return nullptr; }

VOQListOfVOQFormat* ImplementationCCP_SPEC::ListPasteFormats(VOQBaseUnknown*) { return new VOQListOfVOQFormat; }

VOQListValVOQBaseUnknown_var* ImplementationCCP_SPEC::Paste(VOQBaseUnknown*, VOQListValVOQBaseUnknown_var*,
                                                           const VOQFormat*) {
  return nullptr;
}

VOQListValVOQBaseUnknown_var* ImplementationCCP_SPEC::Create(VOQBaseUnknown*, const VOQFormat*) { return nullptr; }

int ImplementationCCP_SPEC::Update(VOQBaseUnknown*, VOQListValVOQBaseUnknown_var&, const VOQFormat*) { return 0; }

VOQListOfVOQFormat* ImplementationCCP_SPEC::ListLinkFormats(VOQBaseUnknown*) { return new VOQListOfVOQFormat; }

VOQListValVOQBaseUnknown_var* ImplementationCCP_SPEC::Link(VOQBaseUnknown*, VOQListValVOQBaseUnknown_var*,
                                                          const VOQFormat*) {
  return nullptr;
}

// The objects play no part in the answer. The caller owns the list and deletes it.
VOQListOfVOQFormat* ImplementationCCP_SPEC::ListRemoveFormats(const VOQListValVOQBaseUnknown_var*) {
  auto* formats = new VOQListOfVOQFormat;
  if (const VOQFormat* native = VOQFormat::GetRegisteredFormat(NativeCopyFormat)) formats->Append(native);
  return formats;
}

// Reduces a selection to the distinct features stored in this container, in order of first
// appearance. With A and C stored here and B elsewhere, A, B, A, C gives A, C. The pointers are
// not counted.
std::vector<VOQBaseUnknown*> ImplementationCCP_SPEC::Kept(const VOQListValVOQBaseUnknown_var& objects) const {
  std::vector<VOQBaseUnknown*> kept;
  auto* container = dynamic_cast<VOQIContainer*>(GetImpl());
  if (!container) return kept;
  for (const VOQBaseUnknown_var& object : objects) {
    VOQISpecObject_var feature = object;
    if (!feature || feature->GetStorageContainer() != container) continue;
    if (std::find(kept.begin(), kept.end(), feature.get()) == kept.end()) kept.push_back(feature.get());
  }
  return kept;
}

int ImplementationCCP_SPEC::BoundaryRemove(VOQListValVOQBaseUnknown_var& objects, VOQListOfVOQPathElement* removed,
                                           const VOQFormat* format) {
  // Formats are compared by address, which works because the registry keeps one object per name.
  if (!format || format != VOQFormat::GetRegisteredFormat(NativeCopyFormat)) return 0;
  const std::vector<VOQBaseUnknown*> kept = Kept(objects);
  if (removed)
    for (VOQBaseUnknown* feature : kept) {
      // Each path has two levels, the container at 0 and the feature at 1, so its leaf is the
      // object to remove.
      VOQPathElement path;
      path.AddChildElement(GetImpl());
      path.AddChildElement(feature);
      removed->Append(path);
    }
  return static_cast<int>(kept.size());
}

int ImplementationCCP_SPEC::Remove(VOQListValVOQBaseUnknown_var& objects, const VOQFormat* format) {
  if (!format || format != VOQFormat::GetRegisteredFormat(NativeCopyFormat)) return 0;
  int count = 0;
  // The cast is valid because Kept stores only pointers obtained as VOQISpecObject. A failed
  // removal does not stop the loop: three features with one failure give 2.
  for (VOQBaseUnknown* object : Kept(objects))
    if (SUCCEEDED(static_cast<VOQISpecObject*>(object)->RemoveFromModel())) ++count;
  return count;
}
