#pragma once
// The visualisation of a cloud body (VOQI3DGeoVisu of every VOQCldBody, a kept tie): a
// VOQ3DBagRep of the representations of the cells the body lists itself (VOQCldBody::
// GetAllCells with the option on), in body order, each the cell's own (VOQCldCellVisu), so
// that what a caller sets on a cell's representation shows in the body's.
//
// GiveRep keeps one bag for the body's life and refills it at every call from the body as
// it is then (cells added or removed since show accordingly); what a caller set on the bag
// stays. DecodeGraphic of a path through the body's bag answers the cell picked. Cost:
// O(points and triangles of the listed cells).
#include "VOQExtIVisu.h"

class VOQCldBodyVisu : public VOQExtIVisu {
  VOQDeclareClass
 public:
  VOQRep* BuildRep() override;
  VOQRep* GiveRep() override;
};
