/*
 * Displays a cloud body as a bag of its cells' representations. BuildRep adds each cell through
 * VOQCldCellVisu::AddCellRep, so the bag shares them with the cells, and GiveRep refills the kept
 * bag instead of replacing it.
 */
#include "VOQCldBodyVisu.h"

#include "VOQ3DBagRep.h"
#include "VOQCldBody.h"
#include "VOQCldCellVisu.h"
#include "VOQGeoVisuTie.h"

VOQImplementClass(VOQCldBodyVisu, TypeOfClass_CodeExtension, VOQExtIVisu, "VOQCldBody")

namespace {
// Makes the body answer VOQI3DGeoVisu through the tie.
VOQFillDictionary g_bodyVisuEntry(VOQCldBodyVisu::MetaObject(), VOQI3DGeoVisu::MetaObject(),
                                  &VOQGeoVisuTie<VOQCldBodyVisu>::Create, nullptr, 1);
}  // namespace

VOQRep* VOQCldBodyVisu::BuildRep() {
  auto* body = dynamic_cast<VOQCldBody*>(GetImpl());
  if (!body) return nullptr;
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  if (!bag) return nullptr;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 1);
  for (VOQCldCell* cell : cells) VOQCldCellVisu::AddCellRep(*bag, cell);
  return bag;
}

VOQRep* VOQCldBodyVisu::GiveRep() { return GiveRefreshedRep(); }
