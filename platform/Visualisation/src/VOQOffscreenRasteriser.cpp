#include "VOQOffscreenRasteriser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "VOQ3DFaceGP.h"
#include "VOQGraphicMaterial.h"
#include "VOQInheritedAttributes.h"
#include "VOQMappingOperator.h"
#include "VOQPixelImage.h"
#include "VOQTexturePixelImage.h"

namespace {

// Subpixel steps per pixel of the snapped vertex positions.
constexpr std::int64_t kSub = 256;
// Vertices farther than this many pixels outside the picture are clipped first, so that the
// snapped positions and the edge values stay far inside 64-bit integers.
constexpr double kGuard = 1048576.0;

// Texels of 8-bit channels, rows bottom-up, `bytes` per texel (3 or 4); `last` is the last
// texel's first byte.
struct Texels {
  const std::uint8_t* data = nullptr;
  int width = 0, height = 0, bytes = 4;
  const std::uint8_t* last = nullptr;
};

// Red, green, blue and alpha, from 0 to 1 (0 to 255 for raw texels), in one vector register
// where the processor has them (the compiler's vector extension).
using Channels = float __attribute__((vector_size(16)));

inline Channels Splat(float v) { return Channels{v, v, v, v}; }
inline Channels Clamp01(Channels c) {
  const Channels zero = Splat(0.0f), one = Splat(1.0f);
  c = c < zero ? zero : c;
  return c > one ? one : c;
}

// The texel at `p` of `t` as four floats from 0 to 255: its bytes, alpha 255 for RGB.
template <int Bytes>
inline Channels Load(const Texels& t, const std::uint8_t* p) {
#if defined(__SSE2__)
  // An RGB texel is read with the next texel's first byte, but the last one, which has none;
  // a narrow copy read back wide would stall the load.
  std::uint32_t v;
  if (Bytes == 4 || p != t.last) std::memcpy(&v, p, 4);
  else v = p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
  if constexpr (Bytes == 3) v |= 0xFF000000u;
  const __m128i zero = _mm_setzero_si128();
  const __m128i x = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero), zero);
  return reinterpret_cast<Channels>(_mm_cvtepi32_ps(x));
#else
  static_cast<void>(t);
  return Channels{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                  Bytes == 4 ? static_cast<float>(p[3]) : 255.0f};
#endif
}

// The bilinear sample of `t` at (u, v) (u along the columns, v along the rows from row 0, 0 to
// 1 over the whole image), clamped to the edge texels; alpha 1 for RGB. `Bytes` is t.bytes,
// known where the caller can tell it.
template <int Bytes>
inline Channels Sample(const Texels& t, float u, float v) {
  // Texel coordinates clamped to the centres of the edge texels: past them the sample is the
  // edge texel's, and within them the truncation is the floor.
  const float s = std::clamp(u * static_cast<float>(t.width) - 0.5f, 0.0f, static_cast<float>(t.width - 1));
  const float r = std::clamp(v * static_cast<float>(t.height) - 0.5f, 0.0f, static_cast<float>(t.height - 1));
  const int c0 = static_cast<int>(s), r0 = static_cast<int>(r);
  const float fs = s - static_cast<float>(c0), fr = r - static_cast<float>(r0);
  const int c1 = std::min(c0 + 1, t.width - 1), r1 = std::min(r0 + 1, t.height - 1);
  const std::size_t row0 = static_cast<std::size_t>(r0) * t.width, row1 = static_cast<std::size_t>(r1) * t.width;
  const Channels lower = Load<Bytes>(t, t.data + (row0 + static_cast<std::size_t>(c0)) * Bytes) * (1 - fs) +
                         Load<Bytes>(t, t.data + (row0 + static_cast<std::size_t>(c1)) * Bytes) * fs;
  const Channels upper = Load<Bytes>(t, t.data + (row1 + static_cast<std::size_t>(c0)) * Bytes) * (1 - fs) +
                         Load<Bytes>(t, t.data + (row1 + static_cast<std::size_t>(c1)) * Bytes) * fs;
  Channels c = (lower * (1 - fr) + upper * fr) * (1.0f / 255.0f);
  if constexpr (Bytes == 3) c[3] = 1.0f;
  return c;
}

inline Channels Sample(const Texels& t, float u, float v) {
  return t.bytes == 4 ? Sample<4>(t, u, v) : Sample<3>(t, u, v);
}

// A face without material: its drawn colour.
struct FlatShader {
  static constexpr bool kUsesPosition = false;
  static constexpr int kAttributes = 0;
  Channels colour;
  Channels operator()(double, double, const float*) const { return colour; }
};

// A plain material with a texture image of `Bytes` bytes per texel, at the interpolated
// texture coordinates.
template <int Bytes>
struct TextureShader {
  static constexpr bool kUsesPosition = false;
  static constexpr int kAttributes = 2;
  Texels texels;
  int wrap[2];
  bool modulate;
  Channels diffuse;  // alpha 1
  Channels operator()(double, double, const float* a) const {
    float uv[2] = {a[0], a[1]};
    for (int k = 0; k < 2; ++k) {
      if (wrap[k] == 0) uv[k] -= std::floor(uv[k]);
      else if (wrap[k] == 2 && !(uv[k] >= 0.0f && uv[k] <= 1.0f)) return diffuse;
    }
    const Channels c = Sample<Bytes>(texels, uv[0], uv[1]);
    return modulate ? c * diffuse : c;
  }
};

// A texture the "drape" program lays, over its rectangle from (x0, y0).
struct DrapeLayer {
  Texels texels;
  double x0, y0, uPerX, vPerY;
};

// The "drape" program at the fragment's model x, y (VOQGraphicMaterial.h); with
// `VertexColours` its base is the interpolated vertex colour.
template <bool VertexColours>
struct DrapeShader {
  static constexpr bool kUsesPosition = true;
  static constexpr int kAttributes = VertexColours ? 4 : 0;
  Channels base;
  float blend;
  // The layers, owned by the caller.
  const DrapeLayer* layers;
  std::size_t nbLayers;
  Channels operator()(double x, double y, const float* a) const {
    const Channels b = VertexColours ? Channels{a[0], a[1], a[2], a[3]} : base;
    Channels result = b;
    for (std::size_t i = 0; i < nbLayers; ++i) {
      const DrapeLayer& l = layers[i];
      const double u = (x - l.x0) * l.uPerX, v = (y - l.y0) * l.vPerY;
      if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)) continue;
      const Channels s = Sample(l.texels, static_cast<float>(u), static_cast<float>(v));
      const float alpha = s[3], below = result[3];
      result = s * alpha + result * (1 - alpha);
      result[3] = alpha + (1 - alpha) * below;
    }
    return result * (1 - blend) + b * blend;
  }
};

// The nearest 8-bit value of a channel from 0 to 1 (halves up), clamped.
inline std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Lays `src` over the pixel `dst` by its alpha.
inline void Over(Channels src, std::uint8_t* dst) {
  const float sa = std::clamp(src[3], 0.0f, 1.0f);
  if (sa >= 1.0f) {
    // Opaque: the colour's bytes, as Byte rounds them.
    const Channels c = Clamp01(src) * 255.0f + 0.5f;
#if defined(__SSE2__)
    const __m128i i = _mm_cvttps_epi32(reinterpret_cast<__m128>(c));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    std::uint32_t v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) | 0xFF000000u;
    std::memcpy(dst, &v, 4);
#else
    for (int k = 0; k < 3; ++k) dst[k] = static_cast<std::uint8_t>(c[k]);
    dst[3] = 255;
#endif
    return;
  }
  const float da = dst[3] / 255.0f;
  const float a = sa + da * (1 - sa);
  if (a <= 0.0f) {
    dst[0] = dst[1] = dst[2] = dst[3] = 0;
    return;
  }
  for (int k = 0; k < 3; ++k) dst[k] = Byte((src[k] * sa + dst[k] / 255.0f * da * (1 - sa)) / a);
  dst[3] = Byte(a);
}

// A picture coordinate in subpixel steps, rounded half away from zero.
inline std::int64_t Snap(double v) {
  const double scaled = v * static_cast<double>(kSub);
  return static_cast<std::int64_t>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

// Floor and ceiling of a / kSub: kSub is a power of two, and the arithmetic shift floors.
static_assert(kSub == 256);
inline std::int64_t FloorSub(std::int64_t a) { return a >> 8; }
inline std::int64_t CeilSub(std::int64_t a) { return -((-a) >> 8); }

Texels TexelsOf(const std::uint8_t* data, int width, int height, int bytes) {
  return {data, width, height, bytes, data + (static_cast<std::size_t>(width) * height - 1) * bytes};
}

Texels TexelsOf(const VOQPixelImage& image) {
  int width = 0, height = 0;
  image.GetSize(width, height);
  return TexelsOf(image.GetPixels(), width, height, image.GetBytesPerPixel());
}

Texels TexelsOf(const IVisTexture& texture, int layer) {
  return TexelsOf(texture.GetTexels(layer), texture.GetWidth(), texture.GetHeight(), texture.GetFormat());
}

float ParameterFloat(const VOQGraphicMaterial& m, const char* name) {
  return m.GetParameterFloat(m.getParameter(name));
}

// The drape program of `m` (without vertex colours), its layers into `layers`.
DrapeShader<false> MakeDrape(const VOQGraphicMaterial& m, std::vector<DrapeLayer>& layers) {
  DrapeShader<false> d{};
  const std::array<float, 4> base = m.GetParameterColor(m.getParameter("ObjectColor"));
  d.base = Channels{base[0], base[1], base[2], base[3]};
  d.blend = ParameterFloat(m, "BlendVal");
  auto add = [&](const IVisTexturePtr& texture, int layer, int number) {
    const int rect = m.getParameter(("TerrainMinMax_" + std::to_string(number)).c_str());
    if (!texture || m.getParameterKind(rect) != VOQGraphicMaterial::ParameterKind::Color) return;
    const std::array<float, 4> r = m.GetParameterColor(rect);
    const double w = static_cast<double>(r[2]) - r[0], h = static_cast<double>(r[3]) - r[1];
    if (!(w != 0.0) || !(h != 0.0) || !std::isfinite(w) || !std::isfinite(h)) return;
    layers.push_back({TexelsOf(*texture, layer), r[0], r[1], 1.0 / w, 1.0 / h});
  };
  std::vector<std::pair<int, IVisTexturePtr>> samplers;
  for (int i = 1; i <= m.GetNbParameters(); ++i)
    if (m.getParameterKind(i) == VOQGraphicMaterial::ParameterKind::Texture)
      samplers.emplace_back(m.GetParameterSampler(i), m.GetParameterTexture(i));
  if (m.IsArrayMode()) {
    const IVisTexturePtr array = samplers.empty() ? IVisTexturePtr() : samplers.front().second;
    const float count = ParameterFloat(m, "NbTerrains");
    const int n = array && count >= 1.0f ? std::min(array->GetNbLayers(), static_cast<int>(std::min(count, 1e6f))) : 0;
    for (int k = 1; k <= n; ++k) add(array, k - 1, k);
  } else {
    std::sort(samplers.begin(), samplers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [sampler, texture] : samplers) add(texture, 0, sampler);
  }
  d.layers = layers.data();
  d.nbLayers = layers.size();
  return d;
}

}  // namespace

VOQOffscreenRasteriser::VOQOffscreenRasteriser(const View& view, std::uint8_t* rgba)
    : view_(view),
      rgba_(rgba),
      depth_(static_cast<std::size_t>(view.width) * view.height, -std::numeric_limits<float>::infinity()) {
  // Centre of pixel (c, r): eye + ((c + 1/2 - width / 2) pixelWidth) right + ((r + 1/2 -
  // height / 2) pixelHeight) up.
  const double sx = (0.5 - view.width / 2.0) * view.pixelWidth, sy = (0.5 - view.height / 2.0) * view.pixelHeight;
  x0_ = view.eyeX + sx * view.rightX + sy * view.upX;
  y0_ = view.eyeY + sx * view.rightY + sy * view.upY;
  xPerColumn_ = view.pixelWidth * view.rightX;
  yPerColumn_ = view.pixelWidth * view.rightY;
  xPerRow_ = view.pixelHeight * view.upX;
  yPerRow_ = view.pixelHeight * view.upY;
}

void VOQOffscreenRasteriser::Draw(const VOQRep& rep) { Walk(rep, VOQInheritedAttributes{}); }

void VOQOffscreenRasteriser::Walk(const VOQRep& rep, const VOQInheritedAttributes& above) {
  if (!rep.IsShown() || rep.GetDimension() != 3) return;
  const VOQInheritedAttributes imposed = above.Under(rep);
  for (int i = 1; i <= rep.GetNbPrimitives(); ++i)
    if (const auto* face = dynamic_cast<const VOQ3DFaceGP*>(rep.GetPrimitive(i)); face && !face->GetTriangles().empty())
      DrawFace(*face, imposed.GetMaterial(), imposed.Apply(rep.GetPrimitiveAttributes(i)));
  for (int i = 1; i <= rep.GetNbChildren(); ++i)
    if (const VOQRep* child = rep.GetChild(i)) Walk(*child, imposed);
}

void VOQOffscreenRasteriser::DrawFace(const VOQ3DFaceGP& face, const VOQGraphicMaterial* material,
                                      const VOQGraphicAttributeSet& drawn) {
  const std::size_t nbVertices = static_cast<std::size_t>(face.GetNbVertices());
  if (!material) {
    FlatShader flat{
        {drawn.GetRed() / 255.0f, drawn.GetGreen() / 255.0f, drawn.GetBlue() / 255.0f, drawn.GetOpacity() / 255.0f}};
    DrawTriangles(face, flat, {}, 0);
    return;
  }
  if (material->HasShader()) {
    std::vector<DrapeLayer> layers;
    const DrapeShader<false> drape = MakeDrape(*material, layers);
    const std::vector<unsigned char>& rgba = face.GetVertexColors();
    if (ParameterFloat(*material, "ColoredMode") > 0.5f && rgba.size() == 4 * nbVertices) {
      std::vector<float> colours;
      for (unsigned char c : rgba) colours.push_back(c / 255.0f);
      DrawTriangles(face, DrapeShader<true>{drape.base, drape.blend, drape.layers, drape.nbLayers}, colours, 4);
    } else {
      DrawTriangles(face, drape, {}, 0);
    }
    return;
  }
  float diffuse[3];
  material->GetColor(1, diffuse[0], diffuse[1], diffuse[2]);
  const VOQTexturePixelImage* texture = material->GetTextureImage();
  const VOQPixelImage* image = texture ? texture->GetPixelImage() : nullptr;
  // Texture coordinates: the face's, else those of the material's operator.
  std::vector<float> uv;
  const std::vector<float>& own = face.GetTextureCoordinates();
  const int dimension = face.GetTextureDimension();
  if (image && dimension >= 2 && own.size() >= static_cast<std::size_t>(dimension) * nbVertices) {
    uv.reserve(2 * nbVertices);
    for (std::size_t i = 0; i < nbVertices; ++i) uv.insert(uv.end(), {own[i * dimension], own[i * dimension + 1]});
  } else if (VOQMappingOperator* op = image ? material->GetMappingOperator() : nullptr) {
    std::vector<float> uvw;
    op->ComputeTextureCoordinates(face, uvw);
    uv.reserve(2 * nbVertices);
    for (std::size_t i = 0; i < nbVertices; ++i) uv.insert(uv.end(), {uvw[3 * i], uvw[3 * i + 1]});
  }
  if (uv.empty()) {
    FlatShader flat{Channels{diffuse[0], diffuse[1], diffuse[2], 1.0f}};
    DrawTriangles(face, flat, {}, 0);
    return;
  }
  auto draw = [&](auto shader) {
    shader.texels = TexelsOf(*image);
    shader.wrap[0] = material->GetTextureWrapping(0);
    shader.wrap[1] = material->GetTextureWrapping(1);
    shader.modulate = material->GetTextureFunction() == 1;
    shader.diffuse = Channels{diffuse[0], diffuse[1], diffuse[2], 1.0f};
    DrawTriangles(face, shader, uv, 2);
  };
  if (image->GetBytesPerPixel() == 4)
    draw(TextureShader<4>{});
  else
    draw(TextureShader<3>{});
}

template <class Shader>
void VOQOffscreenRasteriser::DrawTriangles(const VOQ3DFaceGP& face, const Shader& shader,
                                           const std::vector<float>& attributes, int nbAttributes) {
  const std::vector<float>& xyz = face.GetVertices();
  const std::size_t n = xyz.size() / 3;
  const double halfW = view_.width / 2.0, halfH = view_.height / 2.0;
  auto exact = [&](std::size_t i) {
    const double dx = xyz[3 * i] - view_.eyeX, dy = xyz[3 * i + 1] - view_.eyeY;
    Exact e{(dx * view_.rightX + dy * view_.rightY) / view_.pixelWidth + halfW,
            (dx * view_.upX + dy * view_.upY) / view_.pixelHeight + halfH,
            xyz[3 * i + 2],
            {0, 0, 0, 0}};
    for (int k = 0; k < nbAttributes; ++k) e.a[k] = attributes[i * nbAttributes + k];
    return e;
  };
  // Per vertex: 0 not finite (its triangles are left out), 1 within the guard (snapped), 2
  // beyond it (its triangles are clipped first).
  enum : unsigned char { kSkip, kNear, kFar };
  std::vector<Vertex> vertices(n);
  std::vector<unsigned char> state(n);
  const double lowX = -kGuard, highX = view_.width + kGuard, lowY = -kGuard, highY = view_.height + kGuard;
  for (std::size_t i = 0; i < n; ++i) {
    const Exact e = exact(i);
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z)) continue;
    if (!(e.x >= lowX && e.x <= highX && e.y >= lowY && e.y <= highY)) {
      state[i] = kFar;
      continue;
    }
    state[i] = kNear;
    Vertex& v = vertices[i];
    v.sx = Snap(e.x);
    v.sy = Snap(e.y);
    v.z = static_cast<float>(e.z);
    std::copy(e.a, e.a + 4, v.a);
  }
  for (const std::array<int, 3>& t : face.GetTriangles()) {
    const auto a = static_cast<std::size_t>(t[0]), b = static_cast<std::size_t>(t[1]),
               c = static_cast<std::size_t>(t[2]);
    const int worst = std::max(
        {state[a] == kSkip ? 3 : state[a], state[b] == kSkip ? 3 : state[b], state[c] == kSkip ? 3 : state[c]});
    if (worst == kNear)
      Triangle(vertices[a], vertices[b], vertices[c], shader);
    else if (worst == kFar)
      Clip(exact(a), exact(b), exact(c), shader);
  }
}

template <class Shader>
void VOQOffscreenRasteriser::Clip(const Exact& a, const Exact& b, const Exact& c, const Shader& shader) {
  // Sutherland-Hodgman against the picture grown by one pixel: attributes and depth are
  // linear along the edges, so the cut vertices carry them exactly.
  std::vector<Exact> polygon{a, b, c}, next;
  const double bounds[4] = {-1.0, view_.width + 1.0, -1.0, view_.height + 1.0};
  for (int side = 0; side < 4 && !polygon.empty(); ++side) {
    const bool alongX = side < 2, keepAbove = side % 2 == 0;
    auto signedDistance = [&](const Exact& v) {
      const double d = (alongX ? v.x : v.y) - bounds[side];
      return keepAbove ? d : -d;
    };
    next.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Exact& p = polygon[i];
      const Exact& q = polygon[(i + 1) % polygon.size()];
      const double dp = signedDistance(p), dq = signedDistance(q);
      if (dp >= 0) next.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const double s = dp / (dp - dq);
        Exact m{p.x + s * (q.x - p.x), p.y + s * (q.y - p.y), p.z + s * (q.z - p.z), {}};
        for (int k = 0; k < 4; ++k) m.a[k] = static_cast<float>(p.a[k] + s * (q.a[k] - p.a[k]));
        next.push_back(m);
      }
    }
    polygon.swap(next);
  }
  std::vector<Vertex> snapped;
  for (const Exact& e : polygon)
    snapped.push_back({static_cast<std::int32_t>(Snap(e.x)),
                       static_cast<std::int32_t>(Snap(e.y)),
                       static_cast<float>(e.z),
                       {e.a[0], e.a[1], e.a[2], e.a[3]}});
  for (std::size_t i = 1; i + 1 < snapped.size(); ++i) Triangle(snapped[0], snapped[i], snapped[i + 1], shader);
}

template <class Shader>
void VOQOffscreenRasteriser::Triangle(const Vertex& a, const Vertex& b0, const Vertex& c0, const Shader& shader) {
  const Vertex* pb = &b0;
  const Vertex* pc = &c0;
  const std::int64_t ax = a.sx, ay = a.sy;
  std::int64_t bx = pb->sx, by = pb->sy, cx = pc->sx, cy = pc->sy;
  std::int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0) return;
  // Counter-clockwise in picture coordinates (rows up): the inside is left of every edge.
  if (area < 0) {
    std::swap(pb, pc);
    std::swap(bx, cx);
    std::swap(by, cy);
    area = -area;
  }
  const Vertex& b = *pb;
  const Vertex& c = *pc;
  constexpr std::int64_t half = kSub / 2;
  const auto columnLow = std::max<std::int64_t>(0, CeilSub(std::min({ax, bx, cx}) - half));
  const auto columnHigh = std::min<std::int64_t>(view_.width - 1, FloorSub(std::max({ax, bx, cx}) - half));
  const auto rowLow = std::max<std::int64_t>(0, CeilSub(std::min({ay, by, cy}) - half));
  const auto rowHigh = std::min<std::int64_t>(view_.height - 1, FloorSub(std::max({ay, by, cy}) - half));
  if (columnLow > columnHigh || rowLow > rowHigh) return;

  // Edge k is opposite vertex k (a, b, c): its value at a point is twice the area of the
  // triangle it makes with the point, so value / area is that vertex's barycentric weight.
  struct Edge {
    std::int64_t value, perColumn, perRow, threshold;
  };
  const std::int64_t px = columnLow * kSub + half, py = rowLow * kSub + half;
  auto edge = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    // A centre on the edge is covered for a left edge (running down) or a top edge
    // (horizontal, running towards -x).
    const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
    return Edge{dx * (py - y0) - dy * (px - x0), -dy * kSub, dx * kSub, topLeft ? 0 : 1};
  };
  Edge e[3] = {edge(bx, by, cx, cy), edge(cx, cy, ax, ay), edge(ax, ay, bx, by)};
  // Everything the loop reads is a local: the picture's bytes may alias any object, and
  // locals are the ones a store into them cannot change.
  const Shader local = shader;
  float* const depth = depth_.data();
  std::uint8_t* const rgba = rgba_;
  const double x0 = x0_, y0 = y0_, xc = xPerColumn_, yc = yPerColumn_, xr = xPerRow_, yr = yPerRow_;
  // Depth and attributes are linear in the picture: each row starts from its barycentric
  // weights and steps by a constant per column, in double so that wide triangles keep them.
  constexpr int kValues = 1 + Shader::kAttributes;
  const double inverse = 1.0 / static_cast<double>(area);
  double start[kValues], alongB[kValues], alongC[kValues], perColumn[kValues];
  start[0] = a.z;
  alongB[0] = static_cast<double>(b.z) - a.z;
  alongC[0] = static_cast<double>(c.z) - a.z;
  for (int k = 1; k < kValues; ++k) {
    start[k] = a.a[k - 1];
    alongB[k] = static_cast<double>(b.a[k - 1]) - a.a[k - 1];
    alongC[k] = static_cast<double>(c.a[k - 1]) - a.a[k - 1];
  }
  const std::int64_t s0 = e[0].perColumn, s1 = e[1].perColumn, s2 = e[2].perColumn;
  for (int k = 0; k < kValues; ++k)
    perColumn[k] = (static_cast<double>(s1) * alongB[k] + static_cast<double>(s2) * alongC[k]) * inverse;
  const std::size_t width = static_cast<std::size_t>(view_.width);
  const std::int64_t t0 = e[0].threshold, t1 = e[1].threshold, t2 = e[2].threshold;
  for (std::int64_t row = rowLow; row <= rowHigh; ++row) {
    std::int64_t e0 = e[0].value, e1 = e[1].value, e2 = e[2].value;
    const double wb = static_cast<double>(e1) * inverse, wc = static_cast<double>(e2) * inverse;
    double values[kValues];
    for (int k = 0; k < kValues; ++k) values[k] = start[k] + wb * alongB[k] + wc * alongC[k];
    // The model position of the row's first centre, stepped along the row as the values are.
    double x = x0 + static_cast<double>(columnLow) * xc + static_cast<double>(row) * xr;
    double y = y0 + static_cast<double>(columnLow) * yc + static_cast<double>(row) * yr;
    std::size_t pixel = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(columnLow);
    for (std::int64_t column = columnLow; column <= columnHigh; ++column, ++pixel, e0 += s0, e1 += s1, e2 += s2) {
      // Inside when no edge value is below its threshold: no difference is negative.
      if (((e0 - t0) | (e1 - t1) | (e2 - t2)) >= 0) {
        const float z = static_cast<float>(values[0]);
        if (z > depth[pixel]) {
          float attributes[4] = {};
          for (int k = 1; k < kValues; ++k) attributes[k - 1] = static_cast<float>(values[k]);
          const Channels colour = local(x, y, attributes);
          depth[pixel] = z;
          Over(colour, rgba + 4 * pixel);
        }
      }
      for (int k = 0; k < kValues; ++k) values[k] += perColumn[k];
      if constexpr (Shader::kUsesPosition) {
        x += xc;
        y += yc;
      }
    }
    for (Edge& ed : e) ed.value += ed.perRow;
  }
}
