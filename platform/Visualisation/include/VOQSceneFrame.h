#pragma once
// The frame of a picture of the scene: a grid of square pixels laid on the model's plan.
// Pixel (column c, row r) covers model x from originX + c pixelSize to originX + (c + 1)
// pixelSize and y from originY - (r + 1) pixelSize to originY - r pixelSize: row 0 is the
// north edge, column 0 the west edge. (originX, originY) is the top-left corner of the
// picture, in model units (millimetres).
#include <vector>

#include "VOQSceneItem.h"

struct VOQSceneFrame {
  double originX = 0.0;
  double originY = 0.0;
  double pixelSize = 1.0;  // model units per pixel
  int width = 0;           // pixels
  int height = 0;

  // The largest side a picture may have, in pixels.
  static constexpr int kMaxSide = 16384;

  // Pixel coordinates of a model point: the column and row grow by one per pixel, whole
  // numbers at pixel corners.
  double Column(double x) const { return (x - originX) / pixelSize; }
  double Row(double y) const { return (originY - y) / pixelSize; }
  // True when the sizes are 1 to kMaxSide and the origin and pixel size are finite, the
  // pixel size above 0.
  bool IsValid() const;

  // A frame `width` pixels wide (1 to kMaxSide) that holds the plan box of every point and
  // text corner of `items`, with `margin` pixels free on each side (clamped so that some
  // pixels remain), the height following the box's aspect ratio. A box with no extent in x
  // takes its pixel size from y; a box of one point, or no item, gets one model unit per
  // pixel, centred on the point (on the origin without item). When the height would pass
  // kMaxSide the pixel size grows to fit it.
  static VOQSceneFrame Fit(const std::vector<VOQSceneItem>& items, int width, int margin);
};
