#pragma once
// A top view of a terrain mesh: altitude colours under a hillshade, as an RGBA image.
//
// Render() rasterises the mesh in plan onto a grid of `width` columns of square pixels that
// spans the plan box of the vertices used by triangles; the row count follows from the
// box's aspect ratio (at least 1). Row 0 is the north edge, column 0 the west edge. Each
// pixel whose centre lies in a triangle (edges included) takes the altitude of the mesh
// there, interpolated linearly in the triangle; where triangles overlap in plan the highest
// wins, as a view from above sees it. Pixels that no triangle covers are transparent
// (RGBA 0 0 0 0); covered pixels are opaque.
//
// Colour: the altitude, normalised over the z range of the used vertices (0 lowest,
// 1 highest; 0.5 everywhere for a flat mesh), picks a colour on a hypsometric ramp
// (RampColour): dark green, green, sand, brown, snow. Shading: the normal of the rasterised
// surface (Horn's 3 x 3 weights over central differences, one-sided at the mesh's edge)
// against a sun at the given azimuth (degrees clockwise from north) and altitude (degrees
// above the horizon) gives a Lambert term L in [0, 1]; the colour is scaled by
// kAmbient + (1 - kAmbient) L, so that slopes turned from the sun stay readable. Heights
// and pixel size share the model unit, so slopes are true unless verticalExaggeration
// says otherwise.
//
// Overlays (Options::areas, then Options::lines, in the order given), drawn over the
// relief in the same plan frame: an area covers the pixels whose centre lies in one of its
// triangles (edges included) and tints them with its colour at its opacity over what is
// there, so that the shading shows through; a line covers the pixels whose centre lies within
// half its width (pixels) of one of its segments and paints them in its colour. Each overlay
// tints a pixel once, however many of its triangles or segments cover it; a covered pixel
// becomes opaque. Overlay coordinates are model units, like the mesh's; z is not read; a
// triangle or segment with a coordinate that is not finite or an index out of range is left
// out.
//
// Deterministic: the same mesh and options give the same bytes, whatever the order of the
// triangles (a pixel keeps the highest height offered, which no order changes).
//
// Errors (VOQHostError): a mesh that fails Validate(), one with no triangle or with no
// extent in x or y, a width outside [1, kMaxSide], a computed height above kMaxSide, a sun
// altitude outside (0, 90] degrees, a non-finite option, an opacity outside [0, 1] or a line
// width that is not above 0; WritePng also reports a file that
// cannot be written and GDAL's own failures.
// Cost: O(width x height + sum over triangles, overlays' included, of the pixels in their
// plan box + sum over segments of the pixels in their box) time; the terrain on the threads
// of Options::threads (its extent, its vertices in pixel coordinates and the bands of 16
// rows that each triangle's plan box spans, in chunks of triangles; then each band drawn,
// then shaded), the overlays on the caller's thread; O(width x height + vertices +
// triangles) memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VOQHostMesh.h"

class VOQHostReliefImage {
 public:
  using Colour = std::array<std::uint8_t, 3>;
  // A filled region: triangles of 0-based indices into its vertices.
  struct Area {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<int, 3>> triangles;
    Colour colour{};
    double opacity = 0.6;  // 0 leaves the relief as it is, 1 hides it
  };
  // A polyline.
  struct Line {
    std::vector<std::array<double, 3>> points;
    Colour colour{};
    double width = 2.0;  // pixels
  };
  struct Options {
    int width = 1024;                 // columns, pixels
    double sunAzimuthDegrees = 315.0;  // clockwise from north: 315 is the north-west
    double sunAltitudeDegrees = 45.0;  // above the horizon
    double verticalExaggeration = 1.0;  // scales the slopes of the shading, not the colours
    // Threads of the drawing, the caller's included (VOQThreadPool; 0: the hardware's). The
    // image does not depend on it.
    std::size_t threads = 0;
    // Texts of the PNG (tEXt chunks), key and value; no effect on the pixels.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<Area> areas;
    std::vector<Line> lines;
  };

  // An image of `height` rows of `width` pixels, 4 bytes each (R, G, B, A), row after row
  // from the north, and where it lies in the model's plan: (originX, originY) is the
  // north-west corner of pixel (0, 0), and each pixel is pixelSize model units square, so
  // that pixel (row r, column c) covers x from originX + c pixelSize and y down from
  // originY - r pixelSize. This is the frame of the scene writer's pictures
  // (VOQSceneFrame), which draws the host's results over the relief.
  struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    double originX = 0.0;
    double originY = 0.0;
    double pixelSize = 1.0;
    const std::uint8_t* At(int row, int column) const {
      return pixels.data() + 4 * (static_cast<std::size_t>(row) * width + column);
    }
  };

  static constexpr int kMaxSide = 16384;
  static constexpr double kAmbient = 0.3;

  static Rgba Render(const VOQHostMesh& mesh, const Options& options);
  // Renders and writes the image as a PNG (through a GDAL MEM dataset copied by the PNG
  // driver), atomically as VOQHostAtomicFile does.
  static void WritePng(const std::string& path, const VOQHostMesh& mesh, const Options& options);
  // The ramp colour of normalised altitude t (clamped to [0, 1]), unshaded.
  static std::array<std::uint8_t, 3> RampColour(double t);
};
