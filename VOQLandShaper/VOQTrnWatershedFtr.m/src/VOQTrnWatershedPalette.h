#pragma once
// The palettes of the watershed's numbered result cells: 1000 distinct colours (red, green,
// blue), rows 0 to 999; a cell of number n takes row n mod 1000, so the first cell takes row
// 1 and the 1000th row 0.
//
// Build(first, last, seed): `first` at rows 0, 1, ..., `last` ending at row 999, the rows
// between from a fixed sequence of the splitmix64 generator started at `seed`, each colour
// new and not dark (some component at 40 or above), so that neighbouring cells stand apart
// on a terrain of any shade. The given rows must be distinct. Cost: about 1000 draws.
// Contributions(): the palette of the catchment areas.
#include <array>
#include <cstdint>
#include <vector>

class VOQTrnWatershedPalette {
 public:
  using Colour = std::array<unsigned char, 3>;
  using Rows = std::vector<Colour>;
  static constexpr int kSize = 1000;

  static Rows Build(const std::vector<Colour>& first, const std::vector<Colour>& last, std::uint64_t seed);
  static Rows Contributions();
  // The row of cell number n: n mod 1000, the positive remainder for a negative n.
  static int Row(int number);
};
