/*
 * Finds one colour for a cloud feature's points in two passes over the cells of its body. A
 * displayed colour on any cell wins over a stored cell colour, even that of an earlier cell; the
 * outputs are written only when a colour is found.
 */
#include "VOQCldDftGenServices.h"

#include "VOQCldBody.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldGenServices.h"
#include "VOQCldUniCell.h"
#include "VOQICldVisUtilitiesUniCell.h"

HRESULT VOQCldDftGenServices::GetColor(const VOQISpecObject_var& feature, int& red, int& green, int& blue, int kind) {
  if (kind != Points) return E_INVALIDARG;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(feature);
  if (!body) return E_FAIL;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
  const auto answer = [&](unsigned char r, unsigned char g, unsigned char b) {
    red = r;
    green = g;
    blue = b;
    return S_OK;
  };
  for (VOQCldCell* cell : cells) {
    // Cells that are not a VOQCldUniCell give a null handle and are passed over.
    VOQICldVisUtilitiesUniCell_var shown(dynamic_cast<VOQCldUniCell*>(cell));
    unsigned char r = 0, g = 0, b = 0;
    if (shown && shown->GetColor(r, g, b) == S_OK) return answer(r, g, b);
  }
  for (VOQCldCell* cell : cells) {
    if (!dynamic_cast<VOQCldUniCell*>(cell)) continue;
    const VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
    unsigned char r = 0, g = 0, b = 0;
    if (attributes && attributes->GetCellColor(r, g, b)) return answer(r, g, b);
  }
  return E_FAIL;
}
