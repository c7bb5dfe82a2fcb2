#pragma once
// The stand-in renderer's top view of a representation (VOQSupport::DrawSceneDirectly):
// orthographic, north up, over a plan box in model units, `longerSide` pixels along the
// box's longer side and as many along the other as keep the pixels square (at least 1).
// The background is transparent; what the representation does not cover stays so.
//
// Render() answers the picture upright (row 0 the north edge), RGBA, pixel after pixel.
// Errors (VOQHostError): an empty box, a side outside 1 to the renderer's largest target
// (VisTextureFactory::kMaxRenderTargetSide), a renderer that cannot draw or export.
// Cost: that of the draw, O(vertices + triangles + pixels covered), and 9 bytes per pixel.
#include <cstdint>
#include <vector>

#include "VOQHostPlanBox.h"

class VOQRep;

class VOQHostTopView {
 public:
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  static VOQHostTopView Render(VOQRep& rep, const VOQHostPlanBox& box, int longerSide);
};
