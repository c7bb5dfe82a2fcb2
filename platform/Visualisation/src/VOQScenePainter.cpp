/*
 * Rasterises scene items into an RGBA image, without anti-aliasing: a pixel is painted when its
 * centre lies in the shape. Draw sets the colour and a new item number, converts model points to
 * pixel coordinates and calls the shape methods; these cut their shape into horizontal spans, and
 * Span clips them and passes each pixel to Cover. Cover blends a pixel at most once per item, so
 * overlapping triangles, joints and caps of a translucent item do not darken. Text items set no
 * pixels here.
 */
#include "VOQScenePainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VOQMarkerShape.h"

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// The x range where a horizontal line at height y meets the convex polygon of n corners;
// false when it does not.
bool ConvexRowRange(const double* x, const double* y, int n, double row, double& lo, double& hi) {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double ya = y[i], yb = y[j];
    if (row < std::min(ya, yb) || row > std::max(ya, yb)) continue;
    // A horizontal edge lying on the row counts with both ends; the interpolation below would
    // divide by zero for it.
    if (ya == yb) {
      lo = std::min({lo, x[i], x[j]});
      hi = std::max({hi, x[i], x[j]});
      continue;
    }
    const double xr = x[i] + (row - ya) / (yb - ya) * (x[j] - x[i]);
    lo = std::min(lo, xr);
    hi = std::max(hi, xr);
  }
  return lo <= hi;
}

}  // namespace

// One mark per pixel holds the number of the last item that painted it. The image must already
// have 4 bytes for each pixel of the frame, because Cover writes into it without resizing.
VOQScenePainter::VOQScenePainter(const VOQSceneFrame& frame, VOQSceneImage& image)
    : frame_(frame), image_(image), marks_(static_cast<std::size_t>(frame.width) * frame.height, 0) {}

// Blends the current colour over the pixel, with colours not premultiplied by alpha. Row and
// column must be inside the frame, which Span ensures.
void VOQScenePainter::Cover(int column, int row) {
  const std::size_t p = static_cast<std::size_t>(row) * frame_.width + column;
  if (marks_[p] == item_) return;
  marks_[p] = item_;
  std::uint8_t* px = image_.rgba.data() + 4 * p;
  const double a = colour_.a / 255.0;
  // The share of the old pixel that still shows. Red 255 at alpha 51 over opaque black gives a =
  // 0.2, under = 0.8 and out = 1, so red becomes 51; over an empty pixel the colour stays 255 and
  // alpha becomes 51.
  const double under = px[3] / 255.0 * (1.0 - a);
  const double out = a + under;
  if (out <= 0.0) return;
  const int src[3] = {colour_.r, colour_.g, colour_.b};
  for (int k = 0; k < 3; ++k)
    px[k] = static_cast<std::uint8_t>(std::lround(std::clamp((src[k] * a + px[k] * under) / out, 0.0, 255.0)));
  px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(out * 255.0, 0.0, 255.0)));
}

void VOQScenePainter::Span(int row, double x0, double x1) {
  if (row < 0 || row >= frame_.height || !(x0 <= x1)) return;
  // Centres at c + 0.5 within [x0, x1].
  const double first = std::max(0.0, std::ceil(x0 - 0.5));
  const double last = std::min(static_cast<double>(frame_.width - 1), std::floor(x1 - 0.5));
  for (int c = static_cast<int>(first); c <= last; ++c) Cover(c, row);
}

void VOQScenePainter::Triangle(const double x[3], const double y[3]) {
  for (int k = 0; k < 3; ++k)
    if (!Finite(x[k], y[k])) return;
  // The rows follow the same centre rule as the columns in Span and are limited to the picture, so
  // parts outside cost no loop steps.
  const double top = std::max(0.0, std::ceil(std::min({y[0], y[1], y[2]}) - 0.5));
  const double bottom = std::min(static_cast<double>(frame_.height - 1), std::floor(std::max({y[0], y[1], y[2]}) - 0.5));
  for (int r = static_cast<int>(top); r <= bottom; ++r) {
    double lo, hi;
    if (ConvexRowRange(x, y, 3, r + 0.5, lo, hi)) Span(r, lo, hi);
  }
}

void VOQScenePainter::Disc(double cx, double cy, double radius) {
  if (!Finite(cx, cy)) return;
  const double top = std::max(0.0, std::ceil(cy - radius - 0.5));
  const double bottom = std::min(static_cast<double>(frame_.height - 1), std::floor(cy + radius - 0.5));
  for (int r = static_cast<int>(top); r <= bottom; ++r) {
    const double dy = r + 0.5 - cy;
    // Half the chord at this row; the limit at zero keeps rounding at the rim from giving the root
    // of a negative number.
    const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
    Span(r, cx - half, cx + half);
  }
}

void VOQScenePainter::Stroke(double x0, double y0, double x1, double y1, double width) {
  if (!Finite(x0, y0) || !Finite(x1, y1)) return;
  const double half = width / 2;
  const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
  // A segment of no length has no direction to divide by; it skips the band and is drawn as a dot
  // by the two discs.
  if (length > 0.0) {
    // The band around the segment, as a rectangle, then round ends.
    const double nx = -dy / length * half, ny = dx / length * half;
    const double px[4] = {x0 + nx, x1 + nx, x1 - nx, x0 - nx};
    const double py[4] = {y0 + ny, y1 + ny, y1 - ny, y0 - ny};
    const double top = std::max(0.0, std::ceil(std::min({py[0], py[1], py[2], py[3]}) - 0.5));
    const double bottom =
        std::min(static_cast<double>(frame_.height - 1), std::floor(std::max({py[0], py[1], py[2], py[3]}) - 0.5));
    for (int r = static_cast<int>(top); r <= bottom; ++r) {
      double lo, hi;
      if (ConvexRowRange(px, py, 4, r + 0.5, lo, hi)) Span(r, lo, hi);
    }
  }
  Disc(x0, y0, half);
  Disc(x1, y1, half);
}

// With radius 5 and width 2 the radii are 6 and 4, so the row through the centre gets two spans,
// from 4 to 6 on either side. If the width is at least twice the radius, inner is 0 and the ring
// becomes a full disc.
void VOQScenePainter::Ring(double cx, double cy, double radius, double width) {
  const double outer = radius + width / 2, inner = std::max(0.0, radius - width / 2);
  const double top = std::max(0.0, std::ceil(cy - outer - 0.5));
  const double bottom = std::min(static_cast<double>(frame_.height - 1), std::floor(cy + outer - 0.5));
  for (int r = static_cast<int>(top); r <= bottom; ++r) {
    const double dy = r + 0.5 - cy;
    const double o = std::sqrt(std::max(0.0, outer * outer - dy * dy));
    // Above and below the hole the row is one unbroken span. The test also keeps the root for the
    // inner circle from going negative.
    if (std::abs(dy) >= inner) {
      Span(r, cx - o, cx + o);
      continue;
    }
    const double i = std::sqrt(inner * inner - dy * dy);
    Span(r, cx - o, cx - i);
    Span(r, cx + i, cx + o);
  }
}

void VOQScenePainter::Square(double cx, double cy, double half) {
  const double top = std::max(0.0, std::ceil(cy - half - 0.5));
  const double bottom = std::min(static_cast<double>(frame_.height - 1), std::floor(cy + half - 0.5));
  for (int r = static_cast<int>(top); r <= bottom; ++r) Span(r, cx - half, cx + half);
}

void VOQScenePainter::Marker(double cx, double cy, VOQSymbolType symbol) {
  if (!Finite(cx, cy)) return;
  using Kind = VOQMarkerShape::Element::Kind;
  // Shapes are given with y up; pixel rows grow downwards.
  for (const VOQMarkerShape::Element& e : VOQMarkerShape::Of(symbol)) {
    switch (e.kind) {
      case Kind::Segment:
        Stroke(cx + e.x0, cy - e.y0, cx + e.x1, cy - e.y1, VOQMarkerShape::kStroke);
        break;
      case Kind::Ring:
        Ring(cx + e.x0, cy - e.y0, e.r, VOQMarkerShape::kStroke);
        break;
      case Kind::Disc:
        Disc(cx + e.x0, cy - e.y0, e.r);
        break;
      case Kind::Square:
        Square(cx + e.x0, cy - e.y0, e.r);
        break;
    }
  }
}

void VOQScenePainter::Draw(const VOQSceneItem& item) {
  // A new number makes all earlier marks stale, so marks_ need not be cleared between items.
  ++item_;
  colour_ = {item.drawn.GetRed(), item.drawn.GetGreen(), item.drawn.GetBlue(), item.drawn.GetOpacity()};
  if (colour_.a == 0) return;
  auto column = [&](const VOQMathPoint& p) { return frame_.Column(p.GetX()); };
  auto row = [&](const VOQMathPoint& p) { return frame_.Row(p.GetY()); };
  const std::vector<VOQMathPoint>& pts = item.points;
  switch (item.kind) {
    case VOQSceneItem::Kind::Face:
      for (const auto& t : item.triangles) {
        double x[3], y[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
          const int v = t[static_cast<std::size_t>(k)];
          // A triangle with an index outside the point list is dropped whole, as its missing
          // corner has no coordinates.
          if (v < 0 || v >= static_cast<int>(pts.size())) inside = false;
          else {
            x[k] = column(pts[static_cast<std::size_t>(v)]);
            y[k] = row(pts[static_cast<std::size_t>(v)]);
          }
        }
        if (inside) Triangle(x, y);
      }
      break;
    case VOQSceneItem::Kind::Line: {
      const double width = std::max(1, item.drawn.GetThickness());
      auto segment = [&](std::size_t a, std::size_t b) {
        Stroke(column(pts[a]), row(pts[a]), column(pts[b]), row(pts[b]), width);
      };
      // Type 0 takes the points in separate pairs, so 5 points give 2 segments and the last is
      // unused. Other types join consecutive points, and type 2 also closes the loop; with only 2
      // points, closing would retrace the same segment.
      if (item.lineType == 0) {
        for (std::size_t i = 0; i + 1 < pts.size(); i += 2) segment(i, i + 1);
      } else {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) segment(i, i + 1);
        if (item.lineType == 2 && pts.size() > 2) segment(pts.size() - 1, 0);
      }
      break;
    }
    case VOQSceneItem::Kind::Marker:
      for (const VOQMathPoint& p : pts) Marker(column(p), row(p), item.symbol);
      break;
    case VOQSceneItem::Kind::Text:
      break;
  }
}
