#pragma once
// How the watershed module tells its result cells apart: the watershed attribute a cell
// carries (VOQTrnWatershedAttributes), and its type.
#include "VOQCldCell.h"
#include "VOQTrnWatershedAttributes.h"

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

}  // namespace VOQTrnWatershedCells
