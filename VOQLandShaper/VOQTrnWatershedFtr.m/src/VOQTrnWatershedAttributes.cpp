#include "VOQTrnWatershedAttributes.h"

#include "VOQIZEKObject.h"

VOQZEKAttrId VOQTrnWatershedAttributes::_UAID;
VOQZEKAttributeDef* VOQTrnWatershedAttributes::VOQTrnWatershedAttributesDef = nullptr;

namespace {
// Non-zero once the class is registered.
short g_registered = 0;

// The factory the registration gives the modeler: a new attribute as the default constructor
// makes it, or null when the modeler's allocator gives nothing.
VOQZEKAttribute* MakeWatershedAttributes() { return new VOQTrnWatershedAttributes(); }

// Registered when the module is loaded, so that documents can make the attribute by its name.
const short g_registeredAtLoad = VOQTrnWatershedAttributes::VOQZEKAttrIdSecureInit();
}  // namespace

short VOQTrnWatershedAttributes::VOQZEKAttrIdSecureInit() {
  if (g_registered) return g_registered;
  g_registered = VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit();
  // The flag says registered only when the class is: a refused registration is tried again
  // at the next call rather than leaving every creation by identifier to fail.
  if (g_registered)
    g_registered =
        _UAID.SecureInit("VOQTrnWatershedAttributes", "VOQTrnWatershedAttributesId", &VOQZEKStreamAttribute::_UAID, 1,
                         &MakeWatershedAttributes, 0, VOQTrnWatershedAttributesDef);
  return g_registered;
}

VOQTrnWatershedAttributes::VOQTrnWatershedAttributes() = default;
VOQTrnWatershedAttributes::VOQTrnWatershedAttributes(const VOQTrnWatershedAttributes&) = default;
VOQTrnWatershedAttributes& VOQTrnWatershedAttributes::operator=(const VOQTrnWatershedAttributes&) = default;
VOQTrnWatershedAttributes::~VOQTrnWatershedAttributes() = default;

const VOQZEKAttrId* VOQTrnWatershedAttributes::GetId() { return &_UAID; }
const VOQZEKAttrId* VOQTrnWatershedAttributes::GetZEKAttrId() const { return &_UAID; }
int VOQTrnWatershedAttributes::IsClonableAttribute() const { return 1; }
VOQZEKAttributeDef* VOQTrnWatershedAttributes::GetAttributeDef() const { return VOQTrnWatershedAttributesDef; }

void VOQTrnWatershedAttributes::GetDefaultColor(unsigned char& red, unsigned char& green, unsigned char& blue) const {
  red = rgb_[0];
  green = rgb_[1];
  blue = rgb_[2];
}

void VOQTrnWatershedAttributes::SetDefaultColor(unsigned char red, unsigned char green, unsigned char blue) {
  rgb_[0] = red;
  rgb_[1] = green;
  rgb_[2] = blue;
}

VOQZEKAttribute* VOQTrnWatershedAttributes::ReportClonableAttributes(VOQExtClonableManager*, VOQIZEKObject* source,
                                                                     VOQIZEKObject* target) {
  if (!source || !target || source == target) return nullptr;
  auto* from = dynamic_cast<VOQTrnWatershedAttributes*>(source->GetAttribute(&_UAID));
  if (!from) return nullptr;
  auto* to = dynamic_cast<VOQTrnWatershedAttributes*>(target->GetAttribute(&_UAID));
  const bool made = !to;
  if (made) {
    VOQZEKAttribute* created = CreateAttribute(&_UAID);
    to = dynamic_cast<VOQTrnWatershedAttributes*>(created);
    if (!to) {
      if (created) created->Release();
      return nullptr;
    }
  }
  to->type_ = from->type_;
  if (version_ > 1) {
    to->inputType_ = from->inputType_;
    to->depth_ = from->depth_;
    to->area_ = from->area_;
    to->perimeter_ = from->perimeter_;
    to->longestPathLength_ = from->longestPathLength_;
    for (int k = 0; k < 3; ++k) to->rgb_[k] = from->rgb_[k];
  }
  if (made && !target->PutAttribute(to)) {
    // The target refused it: the new attribute is ours to drop.
    to->Release();
    return nullptr;
  }
  return to;
}

void VOQTrnWatershedAttributes::Stream(VOQZEKStream& stream) {
  stream.WriteUShort(version_, "");
  stream.WriteLong(type_, "");
  if (version_ <= 1) return;
  stream.WriteLong(inputType_, "");
  stream.WriteDouble(depth_, "");
  stream.WriteDouble(area_, "");
  stream.WriteDouble(perimeter_, "");
  stream.WriteDouble(longestPathLength_, "");
  for (unsigned char c : rgb_) stream.WriteUChar(c, "");
}

void VOQTrnWatershedAttributes::UnStream(VOQZEKStream& stream) {
  stream.ReadUShort(version_, "");
  // The enumerations through zeroed temporaries: an item that is not there leaves 0.
  std::int32_t type = 0;
  stream.ReadLong(type, "");
  type_ = static_cast<WatershedType>(type);
  if (version_ <= 1) return;
  std::int32_t inputType = 0;
  stream.ReadLong(inputType, "");
  inputType_ = static_cast<ContributionInputType>(inputType);
  stream.ReadDouble(depth_, "");
  stream.ReadDouble(area_, "");
  stream.ReadDouble(perimeter_, "");
  stream.ReadDouble(longestPathLength_, "");
  for (unsigned char& c : rgb_) stream.ReadUChar(c, "");
}
