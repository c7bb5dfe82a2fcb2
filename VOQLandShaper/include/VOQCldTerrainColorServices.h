#pragma once
// Colouring of the points of a cloud cell by altitude, shared by the terrain features and the
// host's commands. No state is kept: the colour table is read again at every call that asks
// for it.
//
// ZColor(cell, mode, includeZero, box, useColorTable)
//   Colours points 1 to n of the cell (n its point count with option 1), with alpha 255,
//   inside the cell's access bracket (opened when it was not open, and closed again then).
//   Altitude range [zmin, zmax]: the Z limits of `box` when it is given, not empty and
//   finite; otherwise the smallest and largest finite Z of those points. With includeZero
//   the range is widened to hold 0. An empty range (no finite Z) or zmin == zmax colours
//   nothing.
//   Each point's Z is clamped to the range (+inf to zmax; -inf and NaN to zmin, so that no
//   point is left without a defined colour), then:
//   - table mode (useColorTable, and the colour table reads with at least one altitude and
//     three integers per altitude): the first colour at or below the first altitude, the last
//     at or above the last one, in between the linear interpolation of the two colours around
//     Z, each component truncated toward zero;
//   - ramp mode otherwise: t = (Z - zmin) * 160 / (zmax - zmin) for mode 0, the square-root
//     ramp t = sqrt(Z - zmin) * 160 / sqrt(zmax - zmin) for any other mode; hue 160 - int(t)
//     on the 0-240 scale, full saturation, luminance 120: blue at zmin, red at zmax.
//   Each colour component is stored as its low byte. A null cell: nothing.
//   Cost: O(n log k) for a table of k altitudes.
//
// ResetColor(cell)
//   Removes the colour of points 1 to n (point count with option 1), inside the access
//   bracket as above. A null cell: nothing.
//
// The colour table is the text file named by the environment variable "TRNColorFile":
// records separated by white space, each an altitude (a floating-point number) followed by
// red, green and blue (decimal integers). A record is retained when it is the first or its
// altitude is strictly above the last retained one; a record whose altitude is not finite is
// skipped. Reading ends at the end of the file, at a token that is not a number of the
// expected kind (an integer field holding "12.5", a word, a number beyond the range of its
// type), or at an incomplete last record; so it ends on any file. Failures (variable not set,
// file not readable, no record retained) make ZColor use the ramp, without message.
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQTypes.h"

class VOQCldUniCell;
class VOQMathBox;

class ExportedByVOQLandShaper VOQCldTerrainColorServices {
 public:
  static void ZColor(VOQCldUniCell* cell, int mode, unsigned char includeZero, VOQMathBox* box,
                     unsigned char useColorTable);
  static void ResetColor(VOQCldUniCell* cell);

 private:
  // Empties both lists, then reads the colour table: S_OK when a record was retained
  // (altitudes strictly increasing; colours holding red, green, blue per altitude in the same
  // order), E_FAIL otherwise.
  static HRESULT GetValuesAndColorsFromFile(VOQRawColldouble& altitudes, VOQRawCollint& colours);
};
