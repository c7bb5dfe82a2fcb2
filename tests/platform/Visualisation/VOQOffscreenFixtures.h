#pragma once
// Small fixtures of the offscreen renderer's tests: images and faces made in a few lines, a
// render through the host's chain (render target, support, environment, viewpoint, draw,
// export), pixel reads and shader files written to the temporary directory.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "IVisTextureExporter.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DViewpoint.h"
#include "VOQPixelImage.h"
#include "VOQSupport.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQVisInfiniteEnvironment.h"
#include "VisTextureFactory.h"

namespace VOQOffscreenFixtures {

using Rgba = std::array<int, 4>;

// A width x height image whose pixel (column c, row r, rows bottom-up) is colour(c, r).
template <class F>
VOQPixelImage* Image(int width, int height, bool alpha, F colour) {
  const int bytes = alpha ? 4 : 3;
  std::vector<std::uint8_t> pixels;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const Rgba v = colour(c, r);
      for (int k = 0; k < bytes; ++k) pixels.push_back(static_cast<std::uint8_t>(v[static_cast<std::size_t>(k)]));
    }
  return VOQPixelImage::Create(alpha ? VOQPixelImage::Format::RGBA : VOQPixelImage::Format::RGB, width, height,
                               std::move(pixels));
}

inline VOQPixelImage* Solid(int width, int height, const Rgba& colour, bool alpha) {
  return Image(width, height, alpha, [&](int, int) { return colour; });
}

// Pixel (column, row) of an image, rows bottom-up; alpha 255 for RGB.
inline Rgba Pixel(const VOQPixelImage& image, int column, int row) {
  int width = 0, height = 0;
  image.GetSize(width, height);
  const int bytes = image.GetBytesPerPixel();
  const std::uint8_t* p = image.GetPixels() + (static_cast<std::size_t>(row) * width + column) * bytes;
  return {p[0], p[1], p[2], bytes == 4 ? p[3] : 255};
}

// The rectangle (x0, y0)-(x1, y1) at height z as a face of two triangles (0 1 2) and (0 2 3)
// over its corners (x0, y0), (x1, y0), (x1, y1), (x0, y1), with texture coordinates `uv` (8
// floats) when given.
inline VOQ3DFaceGP* Rectangle(double x0, double y0, double x1, double y1, double z = 0.0,
                              const std::vector<float>& uv = {}) {
  const float v[12] = {float(x0), float(y0), float(z), float(x1), float(y0), float(z),
                       float(x1), float(y1), float(z), float(x0), float(y1), float(z)};
  const int triangles[6] = {0, 3, 6, 0, 6, 9};
  std::vector<float> uvw;
  for (std::size_t i = 0; i + 1 < uv.size(); i += 2) uvw.insert(uvw.end(), {uv[i], uv[i + 1], 0.0f});
  return new VOQ3DFaceGP(v, 12, nullptr, 0, triangles, 2, nullptr, 0, nullptr, nullptr, 0, nullptr, 1,
                         uvw.empty() ? nullptr : uvw.data(), uvw.empty() ? 0 : 3);
}

inline VOQGraphicAttributeSet Colour(int r, int g, int b, int opacity = 255) {
  VOQGraphicAttributeSet set;
  set.SetColor(r, g, b);
  set.SetOpacity(opacity);
  return set;
}

// A custom representation holding `faces`, each with its attribute set.
inline VOQ3DCustomRep* Rep(const std::vector<std::pair<VOQ3DFaceGP*, VOQGraphicAttributeSet>>& faces) {
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  for (const auto& [face, set] : faces) EXPECT_EQ(rep->AddGP(face, set), S_OK);
  return rep;
}

struct View {
  int width = 4, height = 4;
  double cx = 2.0, cy = 2.0;
  float zoom = 0.5f;
  VOQMathVector up{0.0, 1.0, 0.0};
  float ratio = 1.0f;
  std::array<unsigned char, 4> background{0, 0, 0, 0};
  int format = 4;
};

// `rep` drawn by the chain the host's image services use; null (with a failure) when a link
// of the chain fails.
inline VOQPixelImage* Render(VOQ3DRep* rep, const View& view = {}) {
  IVisTexturePtr texture = VisTextureFactory::CreateTextureGPUOnly(view.width, view.height, view.format, 1);
  VOQSupport* first = new VOQSupport(view.width, view.height);
  VOQSupport* support = createGPUSupport(first, texture, 0, nullptr);
  first->Release();
  EXPECT_TRUE(support);
  if (!support) return nullptr;
  EXPECT_EQ(support->SetPixelAspectRatio(view.ratio), S_OK);
  VOQVisInfiniteEnvironment* environment = VOQVisInfiniteEnvironment::Create();
  environment->AddBasicBackground({0, 0, 1}, view.background, 1.0f);
  support->SetInfiniteEnvironment(environment);
  environment->Release();
  auto* viewpoint = new VOQ3DViewpoint({view.cx, view.cy, 100.0}, {0, 0, -1}, view.up, 1.0f, 10000.0f, 1, 0.0f);
  viewpoint->SetProjectionType(VOQ3DViewpoint::kParallel);
  EXPECT_EQ(viewpoint->SetZoom(view.zoom), S_OK);
  support->AddViewpoint(viewpoint, 1);
  viewpoint->BeginModification();
  EXPECT_EQ(viewpoint->AddRep(rep), S_OK);
  viewpoint->EndModification();
  EXPECT_EQ(support->DrawSceneDirectly(nullptr, 0, 0), S_OK);
  viewpoint->BeginModification();
  viewpoint->RemoveRep(rep);
  viewpoint->EndModification();
  viewpoint->Release();
  support->Release();
  VOQPixelImage* image = nullptr;
  EXPECT_EQ(IVisTextureExporter::Export(texture, image), S_OK);
  return image;
}

// Writes `text` as the file `name` in a folder of its own in the temporary directory;
// answers the folder.
inline std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = VOQSysTemporaryDirectory::MakeFile(name, "VOQOffscreenTest");
  std::ofstream(path) << text;
  return path.substr(0, path.rfind('/'));
}

}  // namespace VOQOffscreenFixtures
