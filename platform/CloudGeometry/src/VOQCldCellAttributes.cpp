/*
 * Stores an optional colour and an optional name on a cell, as an attribute found by _UAID.
 * Registration runs at load and again on demand, and GetCellAttributes then finds or creates the
 * attribute on a cell. Cloning copies the values to another object, while Stream and UnStream
 * carry them through a document in one fixed item order.
 */
#include "VOQCldCellAttributes.h"

#include "VOQCldCell.h"
#include "VOQIZEKObject.h"

VOQZEKAttrId VOQCldCellAttributes::_UAID;

namespace {
VOQZEKAttributeDef* g_cellAttributesDef = nullptr;
// Constant-initialised like the definition pointer, so a registration started by another file's
// static initialiser already finds both ready. It stays 0 after a failure, and the next call tries
// again.
short g_cellAttributesRegistered = 0;

VOQZEKAttribute* MakeCellAttributes() { return new VOQCldCellAttributes(); }

// Registered when the host is loaded, so documents can make the attribute by its name.
const short g_cellAttributesAtLoad = VOQCldCellAttributes::VOQZEKAttrIdSecureInit();
}  // namespace

short VOQCldCellAttributes::VOQZEKAttrIdSecureInit() {
  if (!g_cellAttributesRegistered) {
    // The parent goes first, since SecureInit refuses a class whose parent is not registered.
    if (!VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_cellAttributesRegistered = _UAID.SecureInit("VOQCldCellAttributes", "VOQCldCellAttributesId",
                                                  &VOQZEKStreamAttribute::_UAID, 1, &MakeCellAttributes, 0,
                                                  g_cellAttributesDef);
  }
  return g_cellAttributesRegistered;
}

VOQZEKAttributeDef* VOQCldCellAttributes::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_cellAttributesDef;
}

VOQCldCellAttributes* VOQCldCellAttributes::GetCellAttributes(VOQCldCell* cell, int create) {
  if (!cell) return nullptr;
  VOQZEKAttrIdSecureInit();
  // The pointer given back is borrowed from the cell, which holds the reference.
  if (auto* found = dynamic_cast<VOQCldCellAttributes*>(cell->GetAttribute(&_UAID))) return found;
  if (!create) return nullptr;
  auto* made = dynamic_cast<VOQCldCellAttributes*>(CreateAttribute(&_UAID));
  if (!made) return nullptr;
  // A successful PutAttribute hands the creator's reference to the cell; after a refusal it is
  // still ours and must be released here.
  if (!cell->PutAttribute(made)) {
    made->Release();
    return nullptr;
  }
  return made;
}

unsigned char VOQCldCellAttributes::GetCellColor(unsigned char& r, unsigned char& g, unsigned char& b) const {
  // Without a colour the three outputs keep the caller's values.
  if (!hasColor_) return 0;
  r = rgb_[0];
  g = rgb_[1];
  b = rgb_[2];
  return 1;
}

void VOQCldCellAttributes::SetCellColor(const unsigned char& r, const unsigned char& g, const unsigned char& b) {
  rgb_[0] = r;
  rgb_[1] = g;
  rgb_[2] = b;
  hasColor_ = true;
}

unsigned char VOQCldCellAttributes::GetCellName(VOQUnicodeString& name) const {
  if (!hasName_) return 0;
  name = name_;
  return 1;
}

void VOQCldCellAttributes::SetCellName(const VOQUnicodeString& name) {
  name_ = name;
  // Setting a null string takes the name away.
  hasName_ = !name.IsNull();
}

VOQZEKAttribute* VOQCldCellAttributes::ReportClonableAttributes(VOQExtClonableManager*, VOQIZEKObject* source,
                                                                VOQIZEKObject* target) {
  if (!source || !target || source == target) return nullptr;
  auto* from = dynamic_cast<VOQCldCellAttributes*>(source->GetAttribute(&_UAID));
  if (!from) return nullptr;
  auto* to = dynamic_cast<VOQCldCellAttributes*>(target->GetAttribute(&_UAID));
  bool made = false;
  // An attribute already on the target is overwritten in place; a new one is filled first and
  // attached last, so the target never carries a half-copied one.
  if (!to) {
    to = dynamic_cast<VOQCldCellAttributes*>(CreateAttribute(&_UAID));
    if (!to) return nullptr;
    made = true;
  }
  to->hasColor_ = from->hasColor_;
  for (int k = 0; k < 3; ++k) to->rgb_[k] = from->rgb_[k];
  to->hasName_ = from->hasName_;
  to->name_ = from->name_;
  if (made && !target->PutAttribute(to)) {
    to->Release();
    return nullptr;
  }
  return to;
}

void VOQCldCellAttributes::Stream(VOQZEKStream& s) {
  // The item order is the format, and UnStream must read the same one. Colour and name are written
  // even when their flags are 0, so the number of items is always seven.
  s.WriteUShort(version_, "");
  s.WriteUChar(hasColor_ ? 1 : 0, "");
  for (unsigned char c : rgb_) s.WriteUChar(c, "");
  s.WriteUChar(hasName_ ? 1 : 0, "");
  s.WriteString(name_.str(), "");
}

void VOQCldCellAttributes::UnStream(VOQZEKStream& s) {
  // Everything is read into locals and stored after the last read succeeds, so a short or mistyped
  // stream leaves the attribute unchanged.
  std::uint16_t version = 0;
  unsigned char flag = 0, rgb[3] = {0, 0, 0}, named = 0;
  std::string name;
  if (FAILED(s.ReadUShort(version, "")) || FAILED(s.ReadUChar(flag, ""))) return;
  for (unsigned char& c : rgb)
    if (FAILED(s.ReadUChar(c, ""))) return;
  if (FAILED(s.ReadUChar(named, "")) || FAILED(s.ReadString(name, ""))) return;
  version_ = version;
  hasColor_ = flag != 0;
  for (int k = 0; k < 3; ++k) rgb_[k] = rgb[k];
  hasName_ = named != 0;
  name_ = VOQUnicodeString(name);
}
