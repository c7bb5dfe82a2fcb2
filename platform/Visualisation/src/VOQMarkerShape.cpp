/*
 * Describes each marker symbol as a list of segments, rings, discs and squares around the origin.
 * The lists are built together on first use and then looked up by the symbol's value.
 */
#include "VOQMarkerShape.h"

#include <array>

namespace {
using Element = VOQMarkerShape::Element;
using Kind = Element::Kind;

Element Segment(double x0, double y0, double x1, double y1) { return {Kind::Segment, x0, y0, x1, y1, 0}; }
// Squares are made with this too, with r as their size.
Element Round(Kind kind, double r) { return {kind, 0, 0, 0, 0, r}; }

std::vector<Element> Outline(std::vector<std::array<double, 2>> corners) {
  std::vector<Element> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& a = corners[i];
    // The remainder closes the outline: three corners give the segments 0-1, 1-2 and 2-0.
    const auto& b = corners[(i + 1) % corners.size()];
    out.push_back(Segment(a[0], a[1], b[0], b[1]));
  }
  return out;
}

std::vector<std::vector<Element>> Table() {
  const std::vector<Element> cross = {Segment(-4, -4, 4, 4), Segment(-4, 4, 4, -4)};
  const std::vector<Element> plus = {Segment(-4.5, 0, 4.5, 0), Segment(0, -4.5, 0, 4.5)};
  // The star is the two strokes of the cross followed by the two of the plus.
  std::vector<Element> star = cross;
  star.insert(star.end(), plus.begin(), plus.end());
  // Indexed by symbol value; 0 is never drawn (it falls back to Cross).
  return {
      cross,
      cross,
      plus,
      {Round(Kind::Ring, 4), Round(Kind::Ring, 2)},
      {Round(Kind::Ring, 4), Round(Kind::Disc, 1.5)},
      {Round(Kind::Disc, 3.5)},
      {Round(Kind::Square, 3.5)},
      star,
      {Round(Kind::Disc, 2)},
      {Round(Kind::Disc, 1)},
      Outline({{-4.5, -3.5}, {4.5, -3.5}, {0, 4.5}}),
      Outline({{0, -4.5}, {4.5, 0}, {0, 4.5}, {-4.5, 0}}),
      {Round(Kind::Disc, 5)},
      {Round(Kind::Square, 5)},
  };
}
}  // namespace

const std::vector<Element>& VOQMarkerShape::Of(VOQSymbolType symbol) {
  // Built once and kept, so the references handed out stay valid.
  static const std::vector<std::vector<Element>> table = Table();
  const int s = static_cast<int>(symbol);
  // Rows must stay in the order of the symbol values, and a new last symbol needs both a row and a
  // wider bound here. Values outside the range get row 1, the cross.
  return table[s >= VOQSymbolCross && s <= VOQSymbolFullSquare2 ? static_cast<std::size_t>(s) : 1];
}
