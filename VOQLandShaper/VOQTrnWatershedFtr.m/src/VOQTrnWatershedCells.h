#pragma once
// How the watershed module tells its result cells apart and marks them: the watershed
// attribute a cell carries (VOQTrnWatershedAttributes) and its type, new attributes, and the
// names of numbered result cells.
#include "VOQCldCell.h"
#include "VOQMsgCatalog.h"
#include "VOQString.h"
#include "VOQTrnWatershedAttributes.h"
#include "VOQZEKAttribute.h"

namespace VOQTrnWatershedCells {

// The cell's watershed attribute, or null (a null cell, or a cell without one).
inline VOQTrnWatershedAttributes* AttributeOf(const VOQCldCell* cell) {
  return cell ? dynamic_cast<VOQTrnWatershedAttributes*>(cell->GetAttribute(VOQTrnWatershedAttributes::GetId()))
              : nullptr;
}

// True, with the type, when the cell carries a watershed attribute.
inline bool TypeOf(const VOQCldCell* cell, WatershedType& type) {
  const VOQTrnWatershedAttributes* attribute = AttributeOf(cell);
  if (!attribute) return false;
  attribute->GetWatershedType(type);
  return true;
}

// A new watershed attribute of `type` with the default colour (red, green, blue), one
// reference for the caller; null when the modeler cannot make one.
inline VOQTrnWatershedAttributes* NewAttribute(WatershedType type, unsigned char red = 0, unsigned char green = 0,
                                               unsigned char blue = 0) {
  VOQZEKAttribute* made = VOQZEKAttribute::CreateAttribute(VOQTrnWatershedAttributes::GetId());
  auto* attribute = dynamic_cast<VOQTrnWatershedAttributes*>(made);
  if (!attribute) {
    if (made) made->Release();
    return nullptr;
  }
  attribute->SetWatershedType(type);
  attribute->SetDefaultColor(red, green, blue);
  return attribute;
}

// Attaches `attribute` to `cell`, which then owns it: true. False when the cell refuses it;
// the attribute is released then.
inline bool Attach(VOQCldCell* cell, VOQTrnWatershedAttributes* attribute) {
  if (cell && cell->PutAttribute(attribute) == 1) return true;
  if (attribute) attribute->Release();
  return false;
}

// The name of a numbered result cell: the text of `key` of catalog "VOQTrnWatershedFtr",
// `separator`, and `number` in decimal.
inline VOQUnicodeString NumberedName(const char* key, int number, const char* separator = ".") {
  VOQUnicodeString digits;
  digits.BuildFromNum(number, "%d");
  return VOQMsgCatalog::BuildMessage("VOQTrnWatershedFtr", key) + VOQUnicodeString(separator) + digits;
}

}  // namespace VOQTrnWatershedCells
