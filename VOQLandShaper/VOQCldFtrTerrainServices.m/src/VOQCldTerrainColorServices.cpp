/*
 * Colours the points of a cloud cell by altitude, either on a hue ramp or from a table of
 * altitudes and colours read from a file. ZColor fixes the altitude range first, from the box or
 * from the points, then brings each point's altitude into that range and converts it to a colour.
 * The table reader keeps altitudes finite and strictly increasing, which the interpolation in
 * TableColor relies on to find its interval and to divide. Cell access is opened for the duration
 * of a call when it was not open already.
 */
#include "VOQCldTerrainColorServices.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VOQCldUniCell.h"
#include "VOQColorConversion.h"
#include "VOQMathBox.h"
#include "VOQMathConstants.h"
#include "VOQString.h"
#include "VOQSystemServices.h"

int VOQCldTerrainTruncate(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for NaN and for
  // values outside int.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

double VOQCldTerrainFraction(double low, double high, double z) {
  double f = (z - low) / (high - low);
  // The differences are tested as well as the quotient. For low -1e308, high 1e308 and z 0, high -
  // low overflows to infinity and the quotient is a finite but wrong 0; on halves it is 0.5e308 /
  // 1e308 = 0.5.
  if (!std::isfinite(f) || !std::isfinite(high - low) || !std::isfinite(z - low))
    f = (z / 2 - low / 2) / (high / 2 - low / 2);
  // Equal bounds give 0 / 0 in both forms, which ends here as 0.
  return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

namespace {
// Opens the access bracket when the cell is not open yet; closes it again at scope exit.
class AccessBracket {
 public:
  // The flag is set only when this object's own Open succeeded, so access that the caller had
  // opened stays open afterwards.
  explicit AccessBracket(VOQCldUniCell* cell) : cell_(cell), opened_(!cell->IsOpen() && cell->Open() == S_OK) {}
  ~AccessBracket() {
    if (opened_) cell_->Close();
  }
  // A copy would close the same cell a second time.
  AccessBracket(const AccessBracket&) = delete;
  AccessBracket& operator=(const AccessBracket&) = delete;

 private:
  VOQCldUniCell* cell_;
  bool opened_;
};

// The next white-space separated token of the file; false at the end. Tokens longer than
// any number are cut short, which makes them no number and so ends the reading.
bool NextToken(std::FILE* f, std::string& token) {
  constexpr std::size_t kLongest = 512;
  token.clear();
  // An int, so that EOF stays distinct from every byte value.
  int c;
  do {
    c = std::fgetc(f);
  } while (c != EOF && std::isspace(static_cast<unsigned char>(c)));
  while (c != EOF && !std::isspace(static_cast<unsigned char>(c))) {
    // Characters beyond the limit are still consumed, so the next call starts at the next token
    // and not inside this one.
    if (token.size() < kLongest) token.push_back(static_cast<char>(c));
    c = std::fgetc(f);
  }
  return !token.empty();
}

// A decimal integer with an optional sign that fits an int, the whole token.
bool ParseInt(const std::string& token, int& value) {
  if (token.empty()) return false;
  std::size_t k = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  if (k == token.size()) return false;
  for (std::size_t j = k; j < token.size(); ++j)
    if (token[j] < '0' || token[j] > '9') return false;
  // strtoll sets errno on overflow but does not clear it, so an earlier ERANGE would be mistaken
  // for one of this call.
  errno = 0;
  const long long v = std::strtoll(token.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// The hue of altitude z on the ramp over [zmin, zmax] (zmin < zmax, z within them, all finite).
int RampHue(int mode, double zmin, double zmax, double z) {
  const double d = z - zmin;
  const double range = zmax - zmin;
  double t;
  // Mode 0 is linear, any other mode follows the square root, which spreads the low altitudes over
  // more hues. For a range of 0 to 100 and z 25, mode 0 gives t = 40 and hue 120; the square root
  // gives t = 5 * 160 / 10 = 80 and hue 80.
  if (mode == 0) {
    t = (std::isfinite(d * 160.0) && std::isfinite(range)) ? d * 160.0 / range
                                                           : VOQCldTerrainFraction(zmin, zmax, z) * 160.0;
  } else {
    t = std::isfinite(range) ? std::sqrt(d) * 160.0 / std::sqrt(range)
                             : std::sqrt(VOQCldTerrainFraction(zmin, zmax, z)) * 160.0;
  }
  // The hue falls from 160 at zmin to 0 at zmax; the clamp absorbs rounding that would push t
  // slightly past an end.
  return 160 - VOQCldTerrainTruncate(std::clamp(t, 0.0, 160.0));
}

// Colour of altitude z from a table (altitudes strictly increasing and finite).
void TableColor(const VOQRawColldouble& altitudes, const VOQRawCollint& colours, double z, int rgb[3]) {
  const std::vector<double>& alt = altitudes.data();
  const std::vector<int>& col = colours.data();
  const std::size_t n = alt.size();
  auto copy = [&](std::size_t k) {
    // Colours lie three by three: those of altitude k start at index 3 * k.
    for (int c = 0; c < 3; ++c) rgb[c] = col[3 * k + static_cast<std::size_t>(c)];
  };
  // Altitudes outside the table take the colour of the nearest end. These two returns also
  // guarantee that the search below finds an index from 1 to n - 1, so both neighbours exist.
  if (z <= alt.front()) return copy(0);
  if (z >= alt.back()) return copy(n - 1);
  // k + 1 is the first altitude not below z, so altitude k is strictly below it.
  const std::size_t upper = static_cast<std::size_t>(std::lower_bound(alt.begin(), alt.end(), z) - alt.begin());
  const std::size_t k = upper - 1;
  const double lo = alt[k], hi = alt[upper];
  // Linear weights, a for the upper entry and b for the lower one. With (0, 0, 0) at 0 and (200,
  // 100, 50) at 10, z 2.5 gives a = 0.25 and the colour (50, 25, 12), the last from 12.5
  // truncated.
  double a = (z - lo) / (hi - lo);
  double b = (hi - z) / (hi - lo);
  if (!std::isfinite(hi - lo)) {
    a = VOQCldTerrainFraction(lo, hi, z);
    b = 1.0 - a;
  }
  for (int c = 0; c < 3; ++c)
    rgb[c] = VOQCldTerrainTruncate(col[3 * upper + static_cast<std::size_t>(c)] * a +
                                   col[3 * k + static_cast<std::size_t>(c)] * b);
}
}  // namespace

HRESULT VOQCldTerrainColorServices::GetValuesAndColorsFromFile(VOQRawColldouble& altitudes, VOQRawCollint& colours) {
  // Emptied before anything can fail, so a failed call never leaves entries of an earlier table.
  altitudes.RemoveAll();
  colours.RemoveAll();
  const char* path = VOQGetEnv("TRNColorFile");
  if (!path) return E_FAIL;
  if (std::FILE* f = std::fopen(path, "r")) {
    VOQSystemAudit::CountFileRead();
    std::string token;
    for (;;) {
      double z = 0.0;
      int rgb[3] = {0, 0, 0};
      // Entries are four tokens, an altitude and three integers, and line breaks have no special
      // meaning. The first token that does not parse ends the reading; complete entries before it
      // are kept.
      if (!NextToken(f, token) || !VOQParseDoubleC(token, &z)) break;
      bool complete = true;
      for (int& c : rgb)
        if (!NextToken(f, token) || !ParseInt(token, c)) {
          complete = false;
          break;
        }
      if (!complete) break;
      // The colour tokens have been consumed already, so skipping the entry keeps the reading
      // aligned on the next altitude.
      if (!std::isfinite(z)) continue;
      // Indices start at 1, so this compares with the last altitude kept. Altitudes 0, 10, 5, 20
      // leave 0, 10, 20, the strict order that TableColor needs.
      if (altitudes.Size() == 0 || z > altitudes[altitudes.Size()]) {
        altitudes.Append(z);
        for (int c : rgb) colours.Append(c);
      }
    }
    std::fclose(f);
  }
  return altitudes.Size() > 0 ? S_OK : E_FAIL;
}

void VOQCldTerrainColorServices::ZColor(VOQCldUniCell* cell, int mode, unsigned char includeZero, VOQMathBox* box,
                                        unsigned char useColorTable) {
  if (!cell) return;
  AccessBracket bracket(cell);
  const int n = cell->GetNbPoints(1);

  // Inverted start values, so the first finite altitude sets both ends.
  double zmin = VOQdoubleMax, zmax = -VOQdoubleMax;
  double limits[6];
  if (box && !box->IsEmpty()) box->GetLimits(limits[0], limits[1], limits[2], limits[3], limits[4], limits[5]);
  // The last two limits are the lowest and highest z. An empty box, or one with a non-finite z
  // limit, is ignored and the points decide the range.
  if (box && !box->IsEmpty() && std::isfinite(limits[4]) && std::isfinite(limits[5])) {
    zmin = limits[4];
    zmax = limits[5];
  } else {
    for (int i = 1; i <= n; ++i) {
      VOQMathPoint p;
      if (FAILED(cell->GetPoint(i, p)) || !std::isfinite(p.GetZ())) continue;
      zmin = std::min(zmin, p.GetZ());
      zmax = std::max(zmax, p.GetZ());
    }
  }

  VOQRawColldouble altitudes;
  VOQRawCollint colours;
  // When the table cannot be read, colouring falls back to the hue ramp.
  const bool table = useColorTable && SUCCEEDED(GetValuesAndColorsFromFile(altitudes, colours)) &&
                     altitudes.Size() >= 1 && colours.Size() == 3 * altitudes.Size();

  // Widens the range to contain altitude 0: points from 5 to 20 are coloured over 0 to 20. With no
  // usable point the inverted start values both become 0, which the next test rejects.
  if (includeZero) {
    if (zmin > 0.0) zmin = 0.0;
    if (zmax < 0.0) zmax = 0.0;
  }
  // A flat or empty range leaves the colours untouched, with a table too; it also keeps RampHue
  // from dividing by zero.
  if (!(zmin < zmax)) return;

  for (int i = 1; i <= n; ++i) {
    VOQMathPoint p;
    if (FAILED(cell->GetPoint(i, p))) continue;
    // NaN takes the colour of the lowest altitude; infinities and points outside the box take that
    // of the nearer end.
    const double z = std::isnan(p.GetZ()) ? zmin : std::clamp(p.GetZ(), zmin, zmax);
    int rgb[3];
    if (table) TableColor(altitudes, colours, z, rgb);
    else VOQConvertIntHSLToIntRGB(RampHue(mode, zmin, zmax, z), 240, 120, rgb[0], rgb[1], rgb[2]);
    cell->SetPointColor(i, static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                        static_cast<unsigned char>(rgb[2]), 255);
  }
}

void VOQCldTerrainColorServices::ResetColor(VOQCldUniCell* cell) {
  if (!cell) return;
  AccessBracket bracket(cell);
  const int n = cell->GetNbPoints(1);
  for (int i = 1; i <= n; ++i) cell->ResetPointColor(i);
}
