#include "VOQHostReliefImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "VOQHostError.h"
#include "VOQHostPngFile.h"
#include "VOQThreadPool.h"
#include "VOQUninitialisedAllocator.h"

namespace {

constexpr double kNoHeight = -std::numeric_limits<double>::infinity();

struct RampStop {
  double t;
  double rgb[3];
};
// Low to high: valley floors green, slopes sand and brown, summits near white.
constexpr RampStop kRamp[] = {{0.00, {38, 115, 77}},
                              {0.25, {121, 178, 90}},
                              {0.50, {232, 214, 125}},
                              {0.75, {168, 112, 64}},
                              {1.00, {245, 245, 245}}};

std::array<double, 3> Ramp(double t) {
  t = std::clamp(t, 0.0, 1.0);
  std::size_t i = 1;
  while (i + 1 < std::size(kRamp) && t > kRamp[i].t) ++i;
  const RampStop& a = kRamp[i - 1];
  const RampStop& b = kRamp[i];
  const double f = (t - a.t) / (b.t - a.t);
  return {a.rgb[0] + f * (b.rgb[0] - a.rgb[0]), a.rgb[1] + f * (b.rgb[1] - a.rgb[1]),
          a.rgb[2] + f * (b.rgb[2] - a.rgb[2])};
}

std::uint8_t ToByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Plan box and z range of the vertices that triangles use.
struct Extent {
  double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin;
  double yMin = xMin, yMax = -xMin;
  double zMin = xMin, zMax = -xMin;

  void Add(const std::array<double, 3>& p) {
    xMin = std::min(xMin, p[0]);
    xMax = std::max(xMax, p[0]);
    yMin = std::min(yMin, p[1]);
    yMax = std::max(yMax, p[1]);
    zMin = std::min(zMin, p[2]);
    zMax = std::max(zMax, p[2]);
  }
  void Add(const Extent& o) {
    Add(std::array<double, 3>{o.xMin, o.yMin, o.zMin});
    Add(std::array<double, 3>{o.xMax, o.yMax, o.zMax});
  }
};

// Triangles per chunk of the passes over the mesh's triangles on the pool.
constexpr std::size_t kChunkTriangles = std::size_t{1} << 16;

std::size_t Chunks(std::size_t count, std::size_t per) { return (count + per - 1) / per; }

// The vertices that triangles use are marked one bit each (a map small enough to stay in
// cache while the triangles are read in order), then the marked ones are read in order:
// reading each triangle's corners instead would wait on memory at nearly every corner.
// Minima and maxima are exact, so the chunks' extents merged in any order give the extent of
// one pass.
Extent ExtentOf(const VOQHostMesh& mesh, VOQThreadPool& pool) {
  const std::size_t vertices = mesh.vertices.size();
  std::vector<std::atomic<std::uint64_t>> used((vertices + 63) / 64);
  pool.For(Chunks(mesh.triangles.size(), kChunkTriangles), [&](std::size_t k) {
    const std::size_t end = std::min(mesh.triangles.size(), (k + 1) * kChunkTriangles);
    for (std::size_t i = k * kChunkTriangles; i < end; ++i)
      for (int corner : mesh.triangles[i]) {
        const auto v = static_cast<std::size_t>(corner);
        const std::uint64_t bit = std::uint64_t{1} << (v % 64);
        if (!(used[v / 64].load(std::memory_order_relaxed) & bit)) used[v / 64].fetch_or(bit, std::memory_order_relaxed);
      }
  });
  constexpr std::size_t kChunkVertices = std::size_t{1} << 16;
  const std::size_t chunks = Chunks(vertices, kChunkVertices);
  std::vector<Extent> parts(chunks);
  pool.For(chunks, [&](std::size_t k) {
    const std::size_t end = std::min(vertices, (k + 1) * kChunkVertices);
    for (std::size_t v = k * kChunkVertices; v < end; ++v)
      if (used[v / 64].load(std::memory_order_relaxed) >> (v % 64) & 1) parts[k].Add(mesh.vertices[v]);
  });
  Extent e;
  for (const Extent& part : parts) e.Add(part);
  return e;
}

// Rows of a band of the rasterisation: the triangles are binned by the bands their plan box
// spans, and each band is drawn by one thread into its own rows.
constexpr int kBandRows = 16;

// A triangle in pixel coordinates: column and row, the centre of pixel (r, c) at (c, r);
// its doubled area made positive and the sign that does it.
struct PixelTriangle {
  double px[3], py[3], pz[3];
  double area, sign;
  int c0, c1, r0, r1;  // pixel box, clamped to the image
};

// The vertices in pixel coordinates (column, row) with their heights, each converted once:
// a corner is one read. Beside them, for the binning of the triangles, the pixel centres
// around each vertex: ceil and floor of its column and of its row, clamped to
// [-1, kMaxSide] (the image lies inside), 8 bytes a vertex that stay in cache better.
class PixelVertices {
 public:
  PixelVertices(const VOQHostMesh& mesh, const Extent& e, double pixel, VOQThreadPool& pool)
      : at_(mesh.vertices.size()), around_(mesh.vertices.size()) {
    VOQAdviseHugePages(at_.data(), at_.size() * sizeof(at_[0]));
    constexpr std::size_t kPer = std::size_t{1} << 16;
    const auto whole = [](double v) {
      return static_cast<std::int16_t>(std::clamp(v, -1.0, static_cast<double>(VOQHostReliefImage::kMaxSide)));
    };
    pool.For(Chunks(at_.size(), kPer), [&](std::size_t k) {
      const std::size_t end = std::min(at_.size(), (k + 1) * kPer);
      for (std::size_t v = k * kPer; v < end; ++v) {
        const auto& p = mesh.vertices[v];
        at_[v] = {(p[0] - e.xMin) / pixel - 0.5, (e.yMax - p[1]) / pixel - 0.5, p[2]};
        around_[v] = {whole(std::ceil(at_[v][0])), whole(std::floor(at_[v][0])), whole(std::ceil(at_[v][1])),
                      whole(std::floor(at_[v][1]))};
      }
    });
  }

  // The rows of the pixel box of t, clamped to the image, as Triangle() finds them (the ceil
  // of a minimum is the minimum of the ceils, the floor of a maximum the maximum of the
  // floors); false when the box holds no pixel centre of the image. Triangles seen edge-on
  // are not told apart: Triangle() leaves them out.
  bool Rows(const std::array<int, 3>& t, int width, int height, int& r0, int& r1) const {
    const auto& a = around_[static_cast<std::size_t>(t[0])];
    const auto& b = around_[static_cast<std::size_t>(t[1])];
    const auto& c = around_[static_cast<std::size_t>(t[2])];
    if (std::max<int>(0, std::min({a[0], b[0], c[0]})) > std::min<int>(width - 1, std::max({a[1], b[1], c[1]})))
      return false;
    r0 = std::max<int>(0, std::min({a[2], b[2], c[2]}));
    r1 = std::min<int>(height - 1, std::max({a[3], b[3], c[3]}));
    return r0 <= r1;
  }

  // False for a triangle seen edge-on from above (a vertical wall) or whose box holds no
  // pixel centre of the image: it covers no pixel.
  bool Triangle(const std::array<int, 3>& t, int width, int height, PixelTriangle& p) const {
    for (int k = 0; k < 3; ++k) {
      const auto v = static_cast<std::size_t>(t[k]);
      p.px[k] = at_[v][0];
      p.py[k] = at_[v][1];
    }
    p.area = (p.px[1] - p.px[0]) * (p.py[2] - p.py[0]) - (p.py[1] - p.py[0]) * (p.px[2] - p.px[0]);
    if (!(std::abs(p.area) > 1e-12)) return false;
    p.r0 = std::max(0, static_cast<int>(std::ceil(std::min({p.py[0], p.py[1], p.py[2]}))));
    p.r1 = std::min(height - 1, static_cast<int>(std::floor(std::max({p.py[0], p.py[1], p.py[2]}))));
    if (p.r0 > p.r1) return false;
    p.c0 = std::max(0, static_cast<int>(std::ceil(std::min({p.px[0], p.px[1], p.px[2]}))));
    p.c1 = std::min(width - 1, static_cast<int>(std::floor(std::max({p.px[0], p.px[1], p.px[2]}))));
    if (p.c0 > p.c1) return false;
    p.sign = p.area > 0 ? 1.0 : -1.0;
    p.area *= p.sign;
    for (int k = 0; k < 3; ++k) p.pz[k] = at_[static_cast<std::size_t>(t[k])][2];
    return true;
  }

 private:
  std::vector<std::array<double, 3>, VOQUninitialisedAllocator<std::array<double, 3>>> at_;
  std::vector<std::array<std::int16_t, 4>, VOQUninitialisedAllocator<std::array<std::int16_t, 4>>> around_;
};

// Draws rows [rowBegin, rowEnd] of the triangle into z.
void Draw(const PixelTriangle& p, int rowBegin, int rowEnd, int width, std::vector<double>& z) {
  // Centres on a shared edge belong to both triangles; the small slack keeps rounding from
  // leaving a hole along such an edge.
  const double slack = -1e-9 * p.area;
  for (int r = std::max(rowBegin, p.r0); r <= std::min(rowEnd, p.r1); ++r) {
    for (int c = p.c0; c <= p.c1; ++c) {
      double w[3];
      for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        w[k] = p.sign * ((p.px[b] - p.px[a]) * (r - p.py[a]) - (p.py[b] - p.py[a]) * (c - p.px[a]));
      }
      if (w[0] < slack || w[1] < slack || w[2] < slack) continue;
      const double h = (w[0] * p.pz[0] + w[1] * p.pz[1] + w[2] * p.pz[2]) / p.area;
      double& cell = z[static_cast<std::size_t>(r) * width + c];
      cell = std::max(cell, h);
    }
  }
}

// Heights of the pixel centres, kNoHeight where no triangle covers the centre. The triangles
// are binned by band in chunks on the pool (each chunk counts, then places, its own
// triangles, in mesh order), then drawn band by band.
std::vector<double> Rasterise(const VOQHostMesh& mesh, const Extent& e, int width, int height, double pixel,
                              VOQThreadPool& pool) {
  std::vector<double> z(static_cast<std::size_t>(width) * height, kNoHeight);
  const PixelVertices vertices(mesh, e, pixel, pool);
  const auto bands = static_cast<std::size_t>((height + kBandRows - 1) / kBandRows);
  const std::size_t triangles = mesh.triangles.size();
  const std::size_t chunks = Chunks(triangles, kChunkTriangles);
  // The bands of each triangle (first, last; first -1 when it covers no pixel), and each
  // chunk's count of triangles per band, then where its triangles of each band go.
  std::vector<std::array<std::int32_t, 2>, VOQUninitialisedAllocator<std::array<std::int32_t, 2>>> spans(triangles);
  std::vector<std::size_t> at(chunks * bands, 0);
  pool.For(chunks, [&](std::size_t k) {
    const std::size_t end = std::min(triangles, (k + 1) * kChunkTriangles);
    std::size_t* count = at.data() + k * bands;
    for (std::size_t i = k * kChunkTriangles; i < end; ++i) {
      int r0 = 0, r1 = 0;
      if (!vertices.Rows(mesh.triangles[i], width, height, r0, r1)) {
        spans[i] = {-1, -1};
        continue;
      }
      spans[i] = {r0 / kBandRows, r1 / kBandRows};
      for (int b = spans[i][0]; b <= spans[i][1]; ++b) ++count[b];
    }
  });
  // Band-major offsets: band b's list holds chunk 0's triangles of b, then chunk 1's, ...
  std::vector<std::size_t> start(bands + 1, 0);
  for (std::size_t b = 0; b < bands; ++b) {
    std::size_t offset = start[b];
    for (std::size_t k = 0; k < chunks; ++k) {
      const std::size_t n = at[k * bands + b];
      at[k * bands + b] = offset;
      offset += n;
    }
    start[b + 1] = offset;
  }
  std::vector<std::uint32_t, VOQUninitialisedAllocator<std::uint32_t>> inBand(start[bands]);
  pool.For(chunks, [&](std::size_t k) {
    const std::size_t end = std::min(triangles, (k + 1) * kChunkTriangles);
    std::size_t* next = at.data() + k * bands;
    for (std::size_t i = k * kChunkTriangles; i < end; ++i)
      for (int b = spans[i][0]; b >= 0 && b <= spans[i][1]; ++b) inBand[next[b]++] = static_cast<std::uint32_t>(i);
  });
  pool.For(bands, [&](std::size_t band) {
    const int rowBegin = static_cast<int>(band) * kBandRows;
    const int rowEnd = std::min(height, rowBegin + kBandRows) - 1;
    PixelTriangle q;
    for (std::size_t k = start[band]; k < start[band + 1]; ++k)
      if (vertices.Triangle(mesh.triangles[inBand[k]], width, height, q)) Draw(q, rowBegin, rowEnd, width, z);
  });
  return z;
}

// Slope of one row of the grid along x at column c: central difference where both
// neighbours are covered, one-sided where one is; false where neither is.
bool RowSlope(const std::vector<double>& z, int width, int r, int c, double pixel, double& slope) {
  const std::size_t row = static_cast<std::size_t>(r) * width;
  const double centre = z[row + c];
  const double west = c > 0 ? z[row + c - 1] : kNoHeight;
  const double east = c + 1 < width ? z[row + c + 1] : kNoHeight;
  if (west != kNoHeight && east != kNoHeight) {
    slope = (east - west) / (2 * pixel);
  } else if (centre != kNoHeight && east != kNoHeight) {
    slope = (east - centre) / pixel;
  } else if (centre != kNoHeight && west != kNoHeight) {
    slope = (centre - west) / pixel;
  } else {
    return false;
  }
  return true;
}

bool ColumnSlope(const std::vector<double>& z, int width, int height, int r, int c, double pixel, double& slope) {
  const auto at = [&](int rr) { return z[static_cast<std::size_t>(rr) * width + c]; };
  const double centre = at(r);
  // Rows run southwards, so the slope towards the north is (north - south) / distance.
  const double north = r > 0 ? at(r - 1) : kNoHeight;
  const double south = r + 1 < height ? at(r + 1) : kNoHeight;
  if (north != kNoHeight && south != kNoHeight) {
    slope = (north - south) / (2 * pixel);
  } else if (centre != kNoHeight && north != kNoHeight) {
    slope = (north - centre) / pixel;
  } else if (centre != kNoHeight && south != kNoHeight) {
    slope = (centre - south) / pixel;
  } else {
    return false;
  }
  return true;
}

void CheckOptions(const VOQHostReliefImage::Options& o) {
  if (o.width < 1 || o.width > VOQHostReliefImage::kMaxSide)
    throw VOQHostError("the relief image width must be between 1 and " + std::to_string(VOQHostReliefImage::kMaxSide) +
                       " pixels, not " + std::to_string(o.width));
  if (!std::isfinite(o.sunAzimuthDegrees) || !std::isfinite(o.verticalExaggeration))
    throw VOQHostError("the relief image's sun azimuth and vertical exaggeration must be finite numbers");
  if (!(o.sunAltitudeDegrees > 0.0 && o.sunAltitudeDegrees <= 90.0))
    throw VOQHostError("the relief image's sun altitude must be above 0 and at most 90 degrees");
  for (const auto& area : o.areas)
    if (!(area.opacity >= 0.0 && area.opacity <= 1.0))
      throw VOQHostError("the relief image's areas take an opacity from 0 to 1");
  for (const auto& line : o.lines)
    if (!(line.width > 0.0) || !std::isfinite(line.width))
      throw VOQHostError("the relief image's lines take a width above 0 pixels");
}

// Draws the overlays onto the image: each marks the pixels it covers (one mark per overlay,
// so that a pixel covered twice is tinted once), then tints them.
class Overlays {
 public:
  explicit Overlays(VOQHostReliefImage::Rgba& image)
      : image_(image), marks_(static_cast<std::size_t>(image.width) * image.height, 0) {}

  void Fill(const VOQHostReliefImage::Area& area) {
    ++serial_;
    const std::size_t n = area.vertices.size();
    for (const auto& t : area.triangles) {
      double px[3], py[3];
      bool usable = true;
      for (int k = 0; k < 3 && usable; ++k) {
        usable = t[k] >= 0 && static_cast<std::size_t>(t[k]) < n;
        if (!usable) break;
        const auto& p = area.vertices[static_cast<std::size_t>(t[k])];
        px[k] = Column(p[0]);
        py[k] = Row(p[1]);
        usable = std::isfinite(px[k]) && std::isfinite(py[k]);
      }
      if (usable) Triangle(px, py);
    }
    Tint(area.colour, area.opacity);
  }

  void Stroke(const VOQHostReliefImage::Line& line) {
    ++serial_;
    const double half = line.width / 2.0;
    for (std::size_t k = 0; k + 1 < line.points.size(); ++k) {
      const double x0 = Column(line.points[k][0]), y0 = Row(line.points[k][1]);
      const double x1 = Column(line.points[k + 1][0]), y1 = Row(line.points[k + 1][1]);
      if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
      Segment(x0, y0, x1, y1, half);
    }
    Tint(line.colour, 1.0);
  }

 private:
  // Pixel coordinates where pixel centres are whole numbers.
  double Column(double x) const { return (x - image_.originX) / image_.pixelSize - 0.5; }
  double Row(double y) const { return (image_.originY - y) / image_.pixelSize - 0.5; }

  void Mark(int r, int c) {
    const std::size_t at = static_cast<std::size_t>(r) * image_.width + c;
    if (marks_[at] == serial_) return;
    marks_[at] = serial_;
    covered_.push_back(at);
  }

  void Triangle(const double px[3], const double py[3]) {
    double area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (!(std::abs(area) > 1e-12)) return;
    const double sign = area > 0 ? 1.0 : -1.0;
    const double slack = -1e-9 * area * sign;
    const int c0 = std::max(0, static_cast<int>(std::ceil(std::min({px[0], px[1], px[2]}))));
    const int c1 = std::min(image_.width - 1, static_cast<int>(std::floor(std::max({px[0], px[1], px[2]}))));
    const int r0 = std::max(0, static_cast<int>(std::ceil(std::min({py[0], py[1], py[2]}))));
    const int r1 = std::min(image_.height - 1, static_cast<int>(std::floor(std::max({py[0], py[1], py[2]}))));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
          const int a = (k + 1) % 3, b = (k + 2) % 3;
          inside = sign * ((px[b] - px[a]) * (r - py[a]) - (py[b] - py[a]) * (c - px[a])) >= slack;
        }
        if (inside) Mark(r, c);
      }
  }

  void Segment(double x0, double y0, double x1, double y1, double half) {
    const int c0 = std::max(0, static_cast<int>(std::ceil(std::min(x0, x1) - half)));
    const int c1 = std::min(image_.width - 1, static_cast<int>(std::floor(std::max(x0, x1) + half)));
    const int r0 = std::max(0, static_cast<int>(std::ceil(std::min(y0, y1) - half)));
    const int r1 = std::min(image_.height - 1, static_cast<int>(std::floor(std::max(y0, y1) + half)));
    const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const double t = length2 > 0.0 ? std::clamp(((c - x0) * dx + (r - y0) * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = c - (x0 + t * dx), ey = r - (y0 + t * dy);
        if (ex * ex + ey * ey <= half * half) Mark(r, c);
      }
  }

  void Tint(const VOQHostReliefImage::Colour& colour, double opacity) {
    for (std::size_t at : covered_) {
      std::uint8_t* px = image_.pixels.data() + 4 * at;
      for (int k = 0; k < 3; ++k) px[k] = ToByte(opacity * colour[static_cast<std::size_t>(k)] + (1.0 - opacity) * px[k]);
      px[3] = 255;
    }
    covered_.clear();
  }

  VOQHostReliefImage::Rgba& image_;
  std::vector<std::uint32_t> marks_;
  std::vector<std::size_t> covered_;
  std::uint32_t serial_ = 0;
};

}  // namespace

std::array<std::uint8_t, 3> VOQHostReliefImage::RampColour(double t) {
  const auto c = Ramp(t);
  return {ToByte(c[0]), ToByte(c[1]), ToByte(c[2])};
}

VOQHostReliefImage::Rgba VOQHostReliefImage::Render(const VOQHostMesh& mesh, const Options& options) {
  CheckOptions(options);
  if (const std::string fault = mesh.Validate(); !fault.empty())
    throw VOQHostError("cannot draw the relief image: " + fault);
  if (mesh.triangles.empty()) throw VOQHostError("cannot draw the relief image: the mesh has no triangle");
  VOQThreadPool pool(options.threads);
  const Extent e = ExtentOf(mesh, pool);
  const double dx = e.xMax - e.xMin, dy = e.yMax - e.yMin;
  if (!(dx > 0.0) || !(dy > 0.0)) throw VOQHostError("cannot draw the relief image: the mesh has no extent in plan");

  const double pixel = dx / options.width;
  const double rows = std::max(1.0, std::round(dy / pixel));
  if (rows > kMaxSide)
    throw VOQHostError("cannot draw the relief image: at " + std::to_string(options.width) +
                       " pixels wide the mesh would be " + std::to_string(static_cast<long long>(rows)) +
                       " pixels high, above the limit of " + std::to_string(kMaxSide));
  Rgba image;
  image.width = options.width;
  image.height = static_cast<int>(rows);
  image.originX = e.xMin;
  image.originY = e.yMax;
  image.pixelSize = pixel;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  const std::vector<double> z = Rasterise(mesh, e, image.width, image.height, pixel, pool);

  const double azimuth = options.sunAzimuthDegrees * std::numbers::pi / 180.0;
  const double altitude = options.sunAltitudeDegrees * std::numbers::pi / 180.0;
  const double sun[3] = {std::sin(azimuth) * std::cos(altitude), std::cos(azimuth) * std::cos(altitude),
                         std::sin(altitude)};
  const double zRange = e.zMax - e.zMin;
  constexpr double kWeights[3] = {1.0, 2.0, 1.0};

  // Each band of rows is shaded by one thread, into its own rows.
  pool.For(static_cast<std::size_t>((image.height + kBandRows - 1) / kBandRows), [&](std::size_t band) {
    const int rowBegin = static_cast<int>(band) * kBandRows;
    for (int r = rowBegin; r < std::min(image.height, rowBegin + kBandRows); ++r) {
      for (int c = 0; c < image.width; ++c) {
        const double h = z[static_cast<std::size_t>(r) * image.width + c];
        if (h == kNoHeight) continue;
        // Horn: the x slope averages the rows above, at and below with weights 1 2 1, the y
        // slope the columns to the west, at and to the east likewise.
        double gx = 0, gy = 0, wx = 0, wy = 0, s = 0;
        for (int k = -1; k <= 1; ++k) {
          if (r + k >= 0 && r + k < image.height && RowSlope(z, image.width, r + k, c, pixel, s)) {
            gx += kWeights[k + 1] * s;
            wx += kWeights[k + 1];
          }
          if (c + k >= 0 && c + k < image.width && ColumnSlope(z, image.width, image.height, r, c + k, pixel, s)) {
            gy += kWeights[k + 1] * s;
            wy += kWeights[k + 1];
          }
        }
        gx = wx > 0 ? options.verticalExaggeration * gx / wx : 0.0;
        gy = wy > 0 ? options.verticalExaggeration * gy / wy : 0.0;
        // Upward normal (-gx, -gy, 1), normalised, against the direction towards the sun.
        const double lambert =
            std::max(0.0, (-gx * sun[0] - gy * sun[1] + sun[2]) / std::sqrt(gx * gx + gy * gy + 1.0));
        const double light = kAmbient + (1.0 - kAmbient) * lambert;
        const auto colour = Ramp(zRange > 0 ? (h - e.zMin) / zRange : 0.5);
        std::uint8_t* px = image.pixels.data() + 4 * (static_cast<std::size_t>(r) * image.width + c);
        for (int k = 0; k < 3; ++k) px[k] = ToByte(colour[k] * light);
        px[3] = 255;
      }
    }
  });
  // Overlays after the shading, in their order, on the caller's thread.
  Overlays overlays(image);
  for (const Area& area : options.areas) overlays.Fill(area);
  for (const Line& line : options.lines) overlays.Stroke(line);
  return image;
}

void VOQHostReliefImage::WritePng(const std::string& path, const VOQHostMesh& mesh, const Options& options) {
  Rgba image = Render(mesh, options);
  VOQHostPngFile::Write(path, "relief image", image.width, image.height, 4, image.pixels, options.texts);
}
