#pragma once
// Draws scene items onto an RGBA picture in plan (the PNG side of the scene writer): faces
// filled, lines as strokes of their thickness, markers as their symbols; texts are not
// drawn.
//
// A pixel is covered by a shape when its centre lies inside the shape or on its edge. Shapes:
// a face is the union of its triangles; a line stroke of thickness t is the set of points
// within max(1, t) / 2 pixels of its segments (round ends and joins); marker elements as
// VOQMarkerShape says. Each item is blended once over the picture ("over", straight alpha):
// pixels it covers twice (two triangles' common edge, a join) are not darkened twice.
// Items are drawn in the order given. Coordinates that are not finite leave out the
// triangle, segment or marker they belong to.
//
// Cost: per item, the pixels it covers plus its rows per segment or triangle; memory one
// 32-bit mark per pixel.
#include <cstdint>
#include <vector>

#include "VOQSceneFrame.h"
#include "VOQSceneImage.h"
#include "VOQSceneItem.h"

class VOQScenePainter {
 public:
  // `image` must hold frame.width x frame.height pixels (the caller checks).
  VOQScenePainter(const VOQSceneFrame& frame, VOQSceneImage& image);

  void Draw(const VOQSceneItem& item);

 private:
  struct Colour {
    int r, g, b, a;
  };
  // Covers pixel (column, row) with the current item's colour, once per item.
  void Cover(int column, int row);
  // Covers the pixels of `row` whose centres have x in [x0, x1] (pixel coordinates).
  void Span(int row, double x0, double x1);
  void Triangle(const double x[3], const double y[3]);
  void Stroke(double x0, double y0, double x1, double y1, double width);
  void Disc(double cx, double cy, double radius);
  void Ring(double cx, double cy, double radius, double width);
  void Square(double cx, double cy, double half);
  void Marker(double cx, double cy, VOQSymbolType symbol);

  const VOQSceneFrame& frame_;
  VOQSceneImage& image_;
  std::vector<std::uint32_t> marks_;
  std::uint32_t item_ = 0;
  Colour colour_{0, 0, 0, 255};
};
