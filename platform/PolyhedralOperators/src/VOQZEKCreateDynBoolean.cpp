/*
 * Allocates the operator without checking its arguments; nothing is computed until its Run is
 * called.
 */
#include "VOQZEKCreateDynBoolean.h"

#include "VOQZEKDynBoolean.h"

VOQZEKDynBoolean* VOQZEKCreateDynBoolean(VOQGeoFactory* factory, VOQTopData* topData, int type, VOQBody* first,
                                         VOQBody* second) {
  return new VOQZEKDynBoolean(factory, topData, type, first, second);
}
