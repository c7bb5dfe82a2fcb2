#pragma once
// The offscreen renderer's rasteriser: draws the faces of representation trees, seen along
// -z with a parallel projection, into an RGBA picture with a depth buffer, deterministically
// (one thread, the same result for the same input on every run).
//
// Rules (VOQSupport.h gives them to callers):
// - pixel (column c, row r), rows bottom-up, has its centre at c + 1/2, r + 1/2 in picture
//   coordinates; a model point p maps to column ((p - eye) . right) / pixelWidth + width / 2
//   and row ((p - eye) . up) / pixelHeight + height / 2, right and up being unit vectors of
//   the plan (right = sight x up);
// - a triangle covers the pixels whose centres lie inside it, or on an edge that is a top
//   edge (horizontal, the triangle below it) or a left edge; vertices are snapped to 1/256 of
//   a pixel and the tests are exact on the snapped positions, so triangles that share an edge
//   cover each of its pixels once; both windings are drawn;
// - depth is the model z interpolated linearly; a fragment is drawn when its z is above the
//   pixel's (the highest z wins, the first drawn on a tie); there is no depth clipping;
// - a fragment's colour comes from the face's material (VOQGraphicMaterial.h), or from its
//   attribute set (colour and opacity after inheritance) without one, unlit; it is laid over
//   the pixel by its alpha ("over", colours not premultiplied) and rounded to 8 bits.
// Only faces (VOQ3DFaceGP) are drawn: lines, markers, texts and 2D representations are not.
// Cost: O(vertices + triangles + covered pixels) per draw; memory one float per pixel.
#include <cstdint>
#include <vector>

#include "VOQGraphicAttributeSet.h"
#include "VOQRep.h"

class VOQ3DFaceGP;
class VOQGraphicMaterial;
class VOQInheritedAttributes;

class VOQOffscreenRasteriser {
 public:
  struct View {
    int width = 0, height = 0;                        // pixels
    double eyeX = 0, eyeY = 0;                        // model point at the picture's centre
    double rightX = 1, rightY = 0, upX = 0, upY = 1;  // unit plan vectors of the columns and rows
    double pixelWidth = 1, pixelHeight = 1;           // model units per pixel
  };

  // `rgba` holds width x height pixels of 4 bytes, bottom-up, already cleared; the rasteriser
  // draws over it.
  VOQOffscreenRasteriser(const View& view, std::uint8_t* rgba);

  void Draw(const VOQRep& rep);

  // A vertex in picture coordinates with up to four attributes interpolated linearly: exact
  // (for clipping) and snapped to 1/256 pixel (for the coverage tests).
  struct Exact {
    double x, y, z;
    float a[4];
  };
  struct Vertex {
    std::int32_t sx, sy;
    float z;
    float a[4];
  };

 private:
  void Walk(const VOQRep& rep, const VOQInheritedAttributes& above);
  void DrawFace(const VOQ3DFaceGP& face, const VOQGraphicMaterial* material, const VOQGraphicAttributeSet& drawn);
  template <class Shader>
  void DrawTriangles(const VOQ3DFaceGP& face, const Shader& shader, const std::vector<float>& attributes,
                     int nbAttributes);
  template <class Shader>
  void Clip(const Exact& a, const Exact& b, const Exact& c, const Shader& shader);
  template <class Shader>
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Shader& shader);

  View view_;
  std::uint8_t* rgba_;
  std::vector<float> depth_;
  // Model x and y of the centres of column 0 / row 0, and their steps per column and row.
  double x0_, y0_, xPerColumn_, yPerColumn_, xPerRow_, yPerRow_;
};
