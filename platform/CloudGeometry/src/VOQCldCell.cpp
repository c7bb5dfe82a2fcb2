/*
 * Gives cells their type test, completion flag and factory, which comes from the body and is null
 * once the body has let go of the cell.
 */
#include "VOQCldCell.h"

#include "VOQCldBody.h"
#include "VOQCldUniCell.h"

VOQImplementClass(VOQCldCell, TypeOfClass_Implementation, VOQGeometry, "VOQCldCell")

VOQCldCell::VOQCldCell(const char* lateType, VOQCldBody* body) : VOQGeometry(lateType, nullptr), body_(body) {}

bool VOQCldCell::IsOfType(unsigned int typeCode) const {
  // Matches by inheritance, so derived classes answer too; other codes need an exact match.
  if (typeCode == VOQCldUniCell::TypeCode) return dynamic_cast<const VOQCldUniCell*>(this) != nullptr;
  return typeCode == TypeCode || typeCode == GetCellType();
}

VOQGeoFactory* VOQCldCell::GetFactory() const { return body_ ? body_->GetFactory() : nullptr; }

HRESULT VOQCldCell::Complete() {
  complete_ = true;
  return S_OK;
}
