/*
 * Gives VOQGeometry the VOQIZEKObject interface as a code extension. The dictionary entry ties the
 * class and the interface to CreateZEKObjectImpl, which passes the maker function to ToCreateBOA.
 * Attribute calls on the extension are forwarded to the geometry behind it, so the extension keeps
 * no attributes itself.
 */
#include "VOQZEKObjectImpl.h"

#include "VOQDictionary.h"
#include "VOQGeometry.h"

VOQImplementInterface(VOQIZEKObject, VOQBaseUnknown)
VOQImplementClass(VOQZEKObjectImpl, TypeOfClass_CodeExtension, VOQIZEKObject, "VOQGeometry")

namespace {
VOQBaseUnknown* MakeZEKObjectImpl() { return new VOQZEKObjectImpl(); }
VOQBaseUnknown* CreateZEKObjectImpl(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQZEKObjectImpl::MetaObject(), VOQIZEKObject::ClassId(), &MakeZEKObjectImpl);
}
VOQFillDictionary g_zekObjectEntry(VOQZEKObjectImpl::MetaObject(), VOQIZEKObject::MetaObject(),
                                   &CreateZEKObjectImpl, nullptr, 1);

// Null when the implementation behind the extension is not a VOQGeometry; the attribute calls then
// answer null or 0.
VOQGeometry* Geometry(VOQBaseUnknown* self) { return dynamic_cast<VOQGeometry*>(self->GetImpl()); }
}  // namespace

VOQZEKAttribute* VOQZEKObjectImpl::GetAttribute(const VOQZEKAttrId* id) {
  VOQGeometry* g = Geometry(this);
  return g ? g->GetAttribute(id) : nullptr;
}

int VOQZEKObjectImpl::PutAttribute(VOQZEKAttribute* attribute) {
  VOQGeometry* g = Geometry(this);
  return g ? g->PutAttribute(attribute) : 0;
}

int VOQZEKObjectImpl::RemoveAttribute(const VOQZEKAttrId* id) {
  VOQGeometry* g = Geometry(this);
  return g ? g->RemoveAttribute(id) : 0;
}
