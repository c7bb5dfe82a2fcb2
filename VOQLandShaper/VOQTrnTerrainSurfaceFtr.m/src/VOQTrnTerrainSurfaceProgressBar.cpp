/*
 * Holds only the progress object's destructor, defined out of line.
 */
#include "VOQTrnTerrainSurfaceProgressBar.h"

VOQTrnTerrainSurfaceProgressBar::~VOQTrnTerrainSurfaceProgressBar() = default;
