/*
 * Fills a colour table of fixed size from both ends and draws the middle from a seeded generator,
 * so equal arguments give equal tables. The set of colours in use starts with both given lists and
 * grows with each accepted draw.
 */
#include "VOQTrnWatershedPalette.h"

#include <set>

VOQTrnWatershedPalette::Rows VOQTrnWatershedPalette::Build(const std::vector<Colour>& first,
                                                           const std::vector<Colour>& last, std::uint64_t seed) {
  Rows rows(kSize);
  std::set<Colour> used(first.begin(), first.end());
  used.insert(last.begin(), last.end());
  for (std::size_t i = 0; i < first.size(); ++i) rows[i] = first[i];
  // With three last colours tail is 997, so they take rows 997 to 999.
  const std::size_t tail = kSize - last.size();
  for (std::size_t i = 0; i < last.size(); ++i) rows[tail + i] = last[i];
  std::uint64_t state = seed;
  for (std::size_t i = first.size(); i < tail; ++i) {
    for (;;) {
      std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      const Colour colour = {static_cast<unsigned char>(z), static_cast<unsigned char>(z >> 8),
                             static_cast<unsigned char>(z >> 16)};
      // The state has already moved on, so the next turn tries another colour for the same row.
      if (colour[0] < 40 && colour[1] < 40 && colour[2] < 40) continue;
      if (!used.insert(colour).second) continue;
      rows[i] = colour;
      break;
    }
  }
  return rows;
}

VOQTrnWatershedPalette::Rows VOQTrnWatershedPalette::Contributions() {
  return Build({{28, 173, 156}, {85, 231, 23}, {2, 191, 249}, {175, 3, 50}, {56, 237, 200}, {29, 174, 0}},
               {{206, 229, 81}, {20, 198, 154}, {121, 74, 105}}, 0xC0A7C4E5ull);
}

int VOQTrnWatershedPalette::Row(int number) {
  const int row = number % kSize;
  // The remainder keeps the sign in C++: -1 gives -1 and then row 999.
  return row < 0 ? row + kSize : row;
}
