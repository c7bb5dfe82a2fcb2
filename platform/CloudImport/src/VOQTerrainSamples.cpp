/*
 * Appends points to parallel coordinate arrays while growing their bounding box.
 */
#include "VOQTerrainSamples.h"

#include <algorithm>

void VOQTerrainSamples::Add(double px, double py, double pz, std::size_t cell) {
  // The first point sets both ends of the box, so no initial value leaks into it.
  if (IsBoxEmpty()) {
    xMin = xMax = px;
    yMin = yMax = py;
    zMin = zMax = pz;
  } else {
    xMin = std::min(xMin, px);
    xMax = std::max(xMax, px);
    yMin = std::min(yMin, py);
    yMax = std::max(yMax, py);
    zMin = std::min(zMin, pz);
    zMax = std::max(zMax, pz);
  }
  x.push_back(px);
  y.push_back(py);
  z.push_back(pz);
  // Scattered points, with columns 0, store no cell.
  if (columns != 0) gridIndex.push_back(cell);
}

void VOQTerrainSamples::Reserve(std::size_t n) {
  x.reserve(n);
  y.reserve(n);
  z.reserve(n);
  if (columns != 0) gridIndex.reserve(n);
}
