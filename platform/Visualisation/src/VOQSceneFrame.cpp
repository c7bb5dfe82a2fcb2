/*
 * Checks a picture frame and computes one that fits a list of scene items, with the model's y
 * going up and the rows going down from originY.
 */
#include "VOQSceneFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool VOQSceneFrame::IsValid() const {
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide && std::isfinite(originX) &&
         std::isfinite(originY) && std::isfinite(pixelSize) && pixelSize > 0.0;
}

VOQSceneFrame VOQSceneFrame::Fit(const std::vector<VOQSceneItem>& items, int width, int margin) {
  width = std::clamp(width, 1, kMaxSide);
  // The limit leaves at least one usable column: width 3 allows a margin of at most 1.
  margin = std::clamp(margin, 0, (width - 1) / 2);
  double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin, yMin = xMin, yMax = -xMin;
  auto add = [&](const VOQMathPoint& p) {
    if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY())) return;
    xMin = std::min(xMin, p.GetX());
    xMax = std::max(xMax, p.GetX());
    yMin = std::min(yMin, p.GetY());
    yMax = std::max(yMax, p.GetY());
  };
  for (const VOQSceneItem& item : items) {
    for (const VOQMathPoint& p : item.points) add(p);
    if (item.kind == VOQSceneItem::Kind::Text)
      for (const VOQMathPoint& p : item.corners) add(p);
  }
  // Without a finite point the bounds are still infinite and inverted, so the box becomes a single
  // point at the origin.
  if (!(xMin <= xMax)) xMin = xMax = yMin = yMax = 0.0;
  const int usable = width - 2 * margin;
  const double dx = xMax - xMin, dy = yMax - yMin;
  // The width decides the scale. With width 100, margin 10 and a box of 40 by 20, usable is 80,
  // pixel 0.5, inner 40 and the height 60.
  double pixel = dx > 0.0 ? dx / usable : dy > 0.0 ? dy / usable : 1.0;
  // The height the box takes, inside the margins, limited to what a picture may have.
  const int maxInner = kMaxSide - 2 * margin;
  if (dy / pixel > maxInner) pixel = dy / maxInner;
  // The small subtraction keeps rounding noise just above a whole number from adding a row.
  const int inner = std::max(1, static_cast<int>(std::ceil(dy / pixel - 1e-9)));
  VOQSceneFrame frame;
  frame.pixelSize = pixel;
  frame.width = width;
  frame.height = std::min(kMaxSide, inner + 2 * margin);
  // Centred in both directions: a box narrower than the picture keeps its middle.
  frame.originX = (xMin + xMax) / 2 - width * pixel / 2;
  frame.originY = (yMin + yMax) / 2 + frame.height * pixel / 2;
  return frame;
}
