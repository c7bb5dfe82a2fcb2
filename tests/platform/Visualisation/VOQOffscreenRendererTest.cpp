// The offscreen renderer: a textured square under a 4 x 4 checker (known pixels), the up
// direction, the view's extents and pixel aspect ratio, the fill rule, depth, wrapping and
// texture functions, the "drape" program over overlapping tiles, and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "VOQ3DBagRep.h"
#include "VOQFaultPoints.h"
#include "VOQGraphicMaterial.h"
#include "VOQMappingOperator.h"
#include "VOQOffscreenFixtures.h"
#include "VOQTexturePixelImage.h"

using namespace VOQOffscreenFixtures;

namespace {

// A 4 x 4 checker, white where column + row is odd, black where even, but texel (0, 0) red so
// that a turned or mirrored picture shows.
VOQPixelImage* Checker() {
  return Image(4, 4, false, [](int c, int r) -> Rgba {
    if (c == 0 && r == 0) return {255, 0, 0, 255};
    return (c + r) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  });
}

// A plain material showing `image` (replaced, wrapping `wrap` on both components).
VOQGraphicMaterial* TextureMaterial(VOQPixelImage* image, int wrap = 1, int function = 0) {
  auto* material = new VOQGraphicMaterial;
  auto* texture = new VOQTexturePixelImage(image);
  material->SetTextureImage(texture);
  texture->Destroy();
  image->Release();
  material->SetTextureWrapping(wrap, 0);
  material->SetTextureWrapping(wrap, 1);
  material->SetTextureFunction(function);
  return material;
}

// The square (0, 0)-(4, 4) with texture coordinates 0 to 1 over it, drawn with `material`.
VOQ3DCustomRep* TexturedSquare(VOQGraphicMaterial* material, const std::vector<float>& uv = {0, 0, 1, 0, 1, 1, 0, 1}) {
  VOQ3DCustomRep* rep = Rep({{Rectangle(0, 0, 4, 4, 0, uv), Colour(0, 0, 0)}});
  rep->SetGraphicMaterial(material);
  material->Release();
  return rep;
}

class VOQOffscreenRendererTest : public ::testing::Test {
 protected:
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
};

TEST_F(VOQOffscreenRendererTest, ASquareUnderACheckerShowsEachTexelAtItsPixel) {
  VOQ3DCustomRep* rep = TexturedSquare(TextureMaterial(Checker()));
  // Four pixels over the four model units: pixel centres fall on texel centres.
  VOQPixelImage* image = Render(rep);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetFormat(), VOQPixelImage::Format::RGBA);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const Rgba expected = c == 0 && r == 0 ? Rgba{255, 0, 0, 255}
                            : (c + r) % 2    ? Rgba{255, 255, 255, 255}
                                             : Rgba{0, 0, 0, 255};
      EXPECT_EQ(Pixel(*image, c, r), expected) << c << " " << r;
    }
  image->Release();
  // Eight pixels: bilinear weights of 3/4 and 1/4. Pixel (1, 1) samples texel coordinates
  // (0.25, 0.25): 9/16 red + 3/16 + 3/16 white + 1/16 black.
  View big;
  big.width = big.height = 8;
  image = Render(rep, big);
  ASSERT_TRUE(image);
  EXPECT_EQ(Pixel(*image, 1, 1), (Rgba{239, 96, 96, 255}));
  // Pixel (0, 0) lies within half a texel of the corner: the edge texel alone.
  EXPECT_EQ(Pixel(*image, 0, 0), (Rgba{255, 0, 0, 255}));
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, RowsFollowTheUpDirectionProjectedOnThePlan) {
  VOQ3DCustomRep* rep = TexturedSquare(TextureMaterial(Checker()));
  // Up along +x (with some z, dropped): rows run along +x, columns along sight x up = -y.
  View turned;
  turned.up = {2.0, 0.0, 5.0};
  VOQPixelImage* image = Render(rep, turned);
  ASSERT_TRUE(image);
  // Pixel (c, r) is at model (r + 1/2, 7/2 - c): texel (r, 3 - c).
  EXPECT_EQ(Pixel(*image, 3, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(*image, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(*image, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(*image, 3, 1), (Rgba{255, 255, 255, 255}));
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, ViewExtentsFollowTheShorterSideAndThePixelAspectRatio) {
  struct Case {
    int width, height;
    float ratio, zoom;
    double halfWidth, halfHeight;
  };
  // The host's image sizes: a square bake of 300 x 100 at quality 50 (ratio 3, zoom 1/50),
  // and drawings of 5000 x 1667 and 1667 x 5000 (ratio 1, zoom 1 / (0.5 min(W, H))).
  const Case cases[] = {{5000, 5000, 3.0f, 1.0f / 50, 150.0, 50.0},
                        {5000, 1667, 1.0f, 1.0f / 50, 50.0 * 5000 / 1667, 50.0},
                        {1667, 5000, 1.0f, 1.0f / 50, 50.0, 50.0 * 5000 / 1667},
                        {10, 10, 0.5f, 2.0f, 0.25, 0.5}};
  for (const Case& c : cases) {
    double w = 0, h = 0;
    ASSERT_EQ(VOQSupport::ComputeViewExtents(c.width, c.height, c.ratio, c.zoom, w, h), S_OK);
    EXPECT_NEAR(w, c.halfWidth, 1e-4) << c.width << " x " << c.height;
    EXPECT_NEAR(h, c.halfHeight, 1e-4) << c.width << " x " << c.height;
  }
  double w = 0, h = 0;
  for (const auto& [ratio, zoom] : std::vector<std::pair<float, float>>{{0, 1}, {1, 0}, {-1, 1}, {NAN, 1}, {1, INFINITY}})
    EXPECT_EQ(VOQSupport::ComputeViewExtents(4, 4, ratio, zoom, w, h), E_INVALIDARG);
  EXPECT_EQ(VOQSupport::ComputeViewExtents(0, 4, 1, 1, w, h), E_INVALIDARG);

  // A 3 x 1 rectangle baked square, 4 x 4 pixels at ratio 3: pixels 0.75 wide and 0.25 high.
  // Its left half is red: pixel centres at x = 0.375 and 1.125 of each row.
  VOQ3DCustomRep* rep = Rep({{Rectangle(0, 0, 3, 1), Colour(0, 0, 255)}, {Rectangle(0, 0, 1.5, 1, 1), Colour(255, 0, 0)}});
  View bake;
  bake.cx = 1.5;
  bake.cy = 0.5;
  bake.ratio = 3.0f;
  bake.zoom = 2.0f;
  VOQPixelImage* image = Render(rep, bake);
  ASSERT_TRUE(image);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Pixel(*image, c, r), c < 2 ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 255, 255}));
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, TrianglesCoverPixelCentresOnceWithTheTopLeftRule) {
  // Half-opaque white over transparent black: a pixel covered twice would be more opaque.
  // The square's diagonal runs through the centres (c + 1/2, c + 1/2): both triangles share it.
  VOQ3DCustomRep* rep = Rep({{Rectangle(0, 0, 4, 4), Colour(255, 255, 255, 128)}});
  VOQPixelImage* image = Render(rep);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Pixel(*image, c, r), (Rgba{255, 255, 255, 128})) << c << " " << r;
  image->Release();
  rep->Destroy();
  // Edges through pixel centres: the left (x = 0.5) and top (y = 2.5) edges cover them, the
  // right (x = 2.5) and bottom (y = 0.5) edges do not.
  rep = Rep({{Rectangle(0.5, 0.5, 2.5, 2.5), Colour(255, 0, 0)}});
  image = Render(rep);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const bool covered = c <= 1 && (r == 1 || r == 2);
      EXPECT_EQ(Pixel(*image, c, r), covered ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 0, 0})) << c << " " << r;
    }
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, TheHighestZWinsWhateverTheOrderAndAlphaLaysOverTheBackground) {
  // Red at z 2 drawn before blue at z 1 (left half), blue at z 1 before red at z 2 (right
  // half), and at equal z the first drawn stays (top row band).
  VOQ3DCustomRep* rep = Rep({{Rectangle(0, 0, 2, 4, 2), Colour(255, 0, 0)},
                             {Rectangle(0, 0, 2, 4, 1), Colour(0, 0, 255)},
                             {Rectangle(2, 0, 4, 3, 1), Colour(0, 0, 255)},
                             {Rectangle(2, 0, 4, 3, 2), Colour(255, 0, 0)},
                             {Rectangle(2, 3, 4, 4, 5), Colour(0, 255, 0)},
                             {Rectangle(2, 3, 4, 4, 5), Colour(0, 0, 255)}});
  View grey;
  grey.background = {100, 100, 100, 255};
  VOQPixelImage* image = Render(rep, grey);
  EXPECT_EQ(Pixel(*image, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(*image, 3, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(*image, 3, 3), (Rgba{0, 255, 0, 255}));
  image->Release();
  rep->Destroy();
  // Quarter-opaque white over that grey: 100 + (255 - 100) / 4.
  rep = Rep({{Rectangle(0, 0, 4, 4), Colour(255, 255, 255, 64)}});
  image = Render(rep, grey);
  EXPECT_EQ(Pixel(*image, 1, 1), (Rgba{139, 139, 139, 255}));
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, WrappingAndTextureFunctions) {
  const Rgba green{0, 255, 0, 255};
  // Texture coordinates from -1 to 1 over the square: its left half lies outside 0 to 1.
  const std::vector<float> uv{-1, 0, 1, 0, 1, 1, -1, 1};
  struct Case {
    int wrap, function;
    Rgba left, right;
    const char* why;
  };
  const Case cases[] = {
      {2, 0, {0, 0, 255, 255}, {0, 255, 0, 255}, "border: the diffuse colour outside 0 to 1, the texel replaced"},
      {2, 1, {0, 0, 255, 255}, {0, 0, 0, 255}, "modulated by the blue diffuse colour, green gives black"},
      {1, 0, {0, 255, 0, 255}, {0, 255, 0, 255}, "edge: the edge texels outside"},
      {0, 0, {0, 255, 0, 255}, {0, 255, 0, 255}, "repeat"},
  };
  for (const Case& c : cases) {
    VOQGraphicMaterial* material = TextureMaterial(Solid(2, 2, green, false), c.wrap, c.function);
    material->SetColor(1, 0.0f, 0.0f, 1.0f);
    VOQ3DCustomRep* rep = TexturedSquare(material, uv);
    VOQPixelImage* image = Render(rep);
    EXPECT_EQ(Pixel(*image, 0, 2), c.left) << c.why;
    EXPECT_EQ(Pixel(*image, 3, 2), c.right) << c.why;
    image->Release();
    rep->Destroy();
  }
  // A face without texture coordinates takes those of the material's operator (the base
  // operator: u = x, v = y), and without operator the diffuse colour.
  for (bool withOperator : {true, false}) {
    VOQGraphicMaterial* material = TextureMaterial(Checker(), 2);
    material->SetColor(1, 0.0f, 0.0f, 1.0f);
    if (withOperator) {
      auto* op = new VOQMappingOperator;
      material->SetMappingOperator(op);
      op->Destroy();
    }
    VOQ3DCustomRep* rep = Rep({{Rectangle(0, 0, 1, 1), Colour(0, 0, 0)}});
    rep->SetGraphicMaterial(material);
    material->Release();
    View unit;
    unit.cx = unit.cy = 0.5;
    unit.zoom = 2.0f;
    VOQPixelImage* image = Render(rep, unit);
    EXPECT_EQ(Pixel(*image, 0, 0), withOperator ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 255, 255}));
    image->Release();
    rep->Destroy();
  }
}

TEST_F(VOQOffscreenRendererTest, MaterialsComeFromTheNearestRepresentationUnlessAnOuterOneImposesIt) {
  for (bool imposed : {false, true}) {
    auto* red = new VOQGraphicMaterial;
    red->SetColor(1, 1.0f, 0.0f, 0.0f);
    auto* blue = new VOQGraphicMaterial;
    blue->SetColor(1, 0.0f, 0.0f, 1.0f);
    VOQ3DCustomRep* inner = Rep({{Rectangle(0, 0, 4, 4), Colour(0, 255, 0)}});
    inner->SetGraphicMaterial(blue);
    VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
    bag->SetGraphicMaterial(red);
    if (imposed) bag->SetInheritanceMode(VOQRep::InheritMaterial | VOQRep::InheritOpacity);
    ASSERT_EQ(bag->AddChild(*inner), S_OK);
    // A hidden representation draws nothing.
    VOQ3DCustomRep* hidden = Rep({{Rectangle(0, 0, 4, 4, 9), Colour(0, 255, 0)}});
    hidden->SetShow(0);
    ASSERT_EQ(bag->AddChild(*hidden), S_OK);
    red->Release();
    blue->Release();
    VOQPixelImage* image = Render(bag);
    EXPECT_EQ(Pixel(*image, 1, 1), imposed ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 255, 255}));
    image->Release();
    bag->Destroy();
  }
}

// The "drape" program's shader file: samplers declared out of their order.
constexpr char kDrapeSamplers[] = R"(<shader program="drape" mode="samplers">
  <parameter name="ColoredMode" kind="float"/>
  <parameter name="ObjectColor" kind="color"/>
  <parameter name="BlendVal" kind="float"/>
  <parameter name="TerrainMinMax_2" kind="color"/>
  <parameter name="ColorMapTexture2" kind="texture" sampler="2"/>
  <parameter name="TerrainMinMax_1" kind="color"/>
  <parameter name="ColorMapTexture1" kind="texture" sampler="1"/>
  <parameter name="NbTerrains" kind="float"/>
</shader>)";

void SetColour(VOQGraphicMaterial& m, const char* name, std::array<float, 4> v) {
  ASSERT_EQ(m.setParameterColor(m.getParameter(name), v.data()), S_OK) << name;
}
void SetFloat(VOQGraphicMaterial& m, const char* name, float v) {
  ASSERT_EQ(m.setParameterFloat(m.getParameter(name), v), S_OK) << name;
}
void SetTexture(VOQGraphicMaterial& m, const char* name, VOQPixelImage* image) {
  ASSERT_EQ(m.SetParameterTexture(m.getParameter(name), VisTextureFactory::CreateTexture(image, false, false)), S_OK);
  image->Release();
}

// An 8 x 4 band (0, 0)-(8, 4) drawn with `material`, one pixel per model unit.
std::vector<Rgba> Band(VOQGraphicMaterial* material, const std::vector<unsigned char>& vertexColours = {}) {
  VOQ3DFaceGP* face = Rectangle(0, 0, 8, 4);
  if (!vertexColours.empty()) face->SetVertexColors(vertexColours.data());
  VOQ3DCustomRep* rep = Rep({{face, Colour(0, 0, 0)}});
  rep->SetGraphicMaterial(material);
  View band;
  band.width = 8;
  band.cx = 4.0;
  VOQPixelImage* image = Render(rep, band);
  std::vector<Rgba> row;
  for (int c = 0; c < 8; ++c) row.push_back(Pixel(*image, c, 1));
  image->Release();
  rep->Destroy();
  return row;
}

TEST_F(VOQOffscreenRendererTest, TheDrapeProgramLaysOverlappingTilesInSamplerOrderOverTheBase) {
  auto* material = new VOQGraphicMaterial;
  ASSERT_EQ(material->setShaderFileName("drape.xml", WriteFile("drape.xml", kDrapeSamplers).c_str()), S_OK);
  ASSERT_EQ(material->GenerateShader(), S_OK);
  SetColour(*material, "ObjectColor", {0, 1, 0, 1});
  // Tile 1: opaque red over x 0 to 4; tile 2: blue of alpha 128 over x 2 to 6.
  SetColour(*material, "TerrainMinMax_1", {0, 0, 4, 4});
  SetTexture(*material, "ColorMapTexture1", Solid(2, 2, {255, 0, 0, 255}, false));
  SetColour(*material, "TerrainMinMax_2", {2, 0, 6, 4});
  SetTexture(*material, "ColorMapTexture2", Solid(2, 2, {0, 0, 255, 128}, true));
  // Red, then blue over red, then blue over the green base, then the base.
  const std::vector<Rgba> expected{{255, 0, 0, 255}, {255, 0, 0, 255}, {127, 0, 128, 255}, {127, 0, 128, 255},
                                   {0, 127, 128, 255}, {0, 127, 128, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
  EXPECT_EQ(Band(material), expected);
  // BlendVal 0.5 mixes the result half and half with the base.
  SetFloat(*material, "BlendVal", 0.5f);
  EXPECT_EQ(Band(material)[0], (Rgba{128, 128, 0, 255}));
  EXPECT_EQ(Band(material)[7], (Rgba{0, 255, 0, 255}));
  SetFloat(*material, "BlendVal", 0.0f);
  // Coloured mode: the vertex colours (here all white) are the base; without them the base
  // stays "ObjectColor".
  SetFloat(*material, "ColoredMode", 1.0f);
  EXPECT_EQ(Band(material)[7], (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Band(material, std::vector<unsigned char>(16, 255))[7], (Rgba{255, 255, 255, 255}));
  // A sampler without texture, or whose rectangle is empty, lays nothing.
  SetColour(*material, "TerrainMinMax_1", {0, 0, 0, 4});
  EXPECT_EQ(Band(material, std::vector<unsigned char>(16, 255))[0], (Rgba{255, 255, 255, 255}));
  material->Release();
}

TEST_F(VOQOffscreenRendererTest, TheArrayModeLaysLayersOneToNbTerrains) {
  auto* material = new VOQGraphicMaterial;
  const char* file = R"(<shader program="drape" mode="array">
    <parameter name="ObjectColor" kind="color"/>
    <parameter name="NbTerrains" kind="float"/>
    <parameter name="ColorMapTexture1" kind="texture"/>
    <parameter name="TerrainMinMax_1" kind="color"/>
    <parameter name="TerrainMinMax_2" kind="color"/>
  </shader>)";
  ASSERT_EQ(material->setShaderFileName("array.xml", WriteFile("array.xml", file).c_str()), S_OK);
  ASSERT_EQ(material->GenerateShader(), S_OK);
  EXPECT_TRUE(material->IsArrayMode());
  SetColour(*material, "ObjectColor", {0, 1, 0, 1});
  SetColour(*material, "TerrainMinMax_1", {0, 0, 2, 4});
  SetColour(*material, "TerrainMinMax_2", {4, 0, 6, 4});
  VOQPixelImage* layers[2] = {Solid(2, 2, {255, 0, 0, 255}, false), Solid(2, 2, {0, 0, 255, 255}, false)};
  ASSERT_EQ(material->SetParameterTexture(material->getParameter("ColorMapTexture1"),
                                          VisTextureFactory::CreateTextureLayer(layers, 2, false, true)),
            S_OK);
  for (VOQPixelImage* l : layers) l->Release();
  SetFloat(*material, "NbTerrains", 1.0f);
  std::vector<Rgba> row = Band(material);
  EXPECT_EQ(row[0], (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(row[4], (Rgba{0, 255, 0, 255}));
  // Three asked of two layers: the two it holds.
  SetFloat(*material, "NbTerrains", 3.0f);
  row = Band(material);
  EXPECT_EQ(row[4], (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(row[2], (Rgba{0, 255, 0, 255}));
  material->Release();
}

TEST_F(VOQOffscreenRendererTest, FarVerticesAreClippedAndRgbTargetsDropTheAlpha) {
  // One triangle reaching ten million pixels away covers the whole picture.
  const float v[9] = {-1e7f, -1e7f, 0, 3e7f, -1e7f, 0, -1e7f, 3e7f, 0};
  const int t[3] = {0, 3, 6};
  VOQ3DCustomRep* rep = Rep({{new VOQ3DFaceGP(v, 9, nullptr, 0, t, 1, nullptr, 0, nullptr, nullptr, 0, nullptr, 1),
                              Colour(10, 20, 30, 128)}});
  View rgb;
  rgb.format = 3;
  rgb.background = {200, 200, 200, 255};
  VOQPixelImage* image = Render(rep, rgb);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetFormat(), VOQPixelImage::Format::RGB);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Pixel(*image, c, r), (Rgba{105, 110, 115, 255}));
  image->Release();
  rep->Destroy();
}

TEST_F(VOQOffscreenRendererTest, DrawingsThatCannotBeMade) {
  IVisTexturePtr texture = VisTextureFactory::CreateTextureGPUOnly(4, 4, 4, 1);
  VOQSupport* plain = new VOQSupport(4, 4);
  // No render target.
  EXPECT_EQ(plain->DrawSceneDirectly(nullptr, 0, 0), E_FAIL);
  // createGPUSupport needs a texture of the support's size.
  EXPECT_EQ(createGPUSupport(plain, VisTextureFactory::CreateTextureGPUOnly(4, 5, 4, 1), 0, nullptr), nullptr);
  EXPECT_EQ(createGPUSupport(plain, IVisTexturePtr(), 0, nullptr), nullptr);
  EXPECT_EQ(createGPUSupport(nullptr, texture, 0, nullptr), nullptr);
  {
    VOQFaultGuard guard("createGPUSupport");
    EXPECT_EQ(createGPUSupport(plain, texture, 0, nullptr), nullptr);
  }
  plain->SetPixelAspectRatio(2.0f);
  plain->SetViewMode(8, 1);
  VOQSupport* support = createGPUSupport(plain, texture, 0, nullptr);
  plain->Release();
  ASSERT_TRUE(support);
  EXPECT_EQ(support->GetPixelAspectRatio(), 2.0f);
  EXPECT_EQ(support->GetViewMode(8), 1);
  EXPECT_EQ(support->SetPixelAspectRatio(0.0f), E_INVALIDARG);
  // Viewpoints the renderer does not draw.
  struct Case {
    VOQMathVector sight, up;
    int projection;
    HRESULT result;
  };
  const Case cases[] = {{{0, 0, -1}, {0, 1, 0}, VOQ3DViewpoint::kConical, E_NOTIMPL},
                        {{1, 0, 0}, {0, 1, 0}, VOQ3DViewpoint::kParallel, E_NOTIMPL},
                        {{0, 0, 1}, {0, 1, 0}, VOQ3DViewpoint::kParallel, E_NOTIMPL},
                        {{0, 0, -1}, {0, 0, 1}, VOQ3DViewpoint::kParallel, E_INVALIDARG},
                        {{0, 0, -3}, {0, 1, 0}, VOQ3DViewpoint::kParallel, S_OK}};
  for (const Case& c : cases) {
    auto* viewpoint = new VOQ3DViewpoint({0, 0, 10}, c.sight, c.up, 1.0f, 10000.0f, c.projection, 0.0f);
    EXPECT_EQ(support->DrawSceneDirectly(viewpoint, 0, 0), c.result);
    viewpoint->Release();
  }
  {
    VOQFaultGuard guard("VOQSupport::DrawSceneDirectly");
    EXPECT_EQ(support->DrawSceneDirectly(nullptr, 0, 0), E_FAIL);
  }
  // Representations change only inside a modification.
  auto* viewpoint = new VOQ3DViewpoint({0, 0, 10}, {0, 0, -1}, {0, 1, 0}, 1.0f, 10000.0f, 1, 0.0f);
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  EXPECT_EQ(viewpoint->AddRep(rep), E_UNEXPECTED);
  EXPECT_EQ(viewpoint->EndModification(), E_UNEXPECTED);
  viewpoint->BeginModification();
  EXPECT_EQ(viewpoint->AddRep(rep), S_OK);
  EXPECT_EQ(viewpoint->AddRep(rep), S_FALSE);
  EXPECT_EQ(viewpoint->AddRep(nullptr), E_INVALIDARG);
  EXPECT_EQ(viewpoint->EndModification(), S_OK);
  EXPECT_EQ(viewpoint->SetZoom(0.0f), E_INVALIDARG);
  EXPECT_EQ(support->AddViewpoint(viewpoint, 1), S_OK);
  EXPECT_EQ(support->AddViewpoint(viewpoint, 1), S_FALSE);
  rep->Destroy();
  viewpoint->Release();
  support->Release();
  // A render target never drawn exports transparent black; the exporter's refusals.
  VOQPixelImage* image = nullptr;
  ASSERT_EQ(IVisTextureExporter::Export(texture, image), S_OK);
  EXPECT_EQ(Pixel(*image, 3, 3), (Rgba{0, 0, 0, 0}));
  image->Release();
  EXPECT_EQ(IVisTextureExporter::Export(IVisTexturePtr(), image), E_INVALIDARG);
  EXPECT_EQ(image, nullptr);
  VOQFaultGuard guard("IVisTextureExporter::Export");
  EXPECT_EQ(IVisTextureExporter::Export(texture, image), E_FAIL);
  EXPECT_EQ(image, nullptr);
}

TEST_F(VOQOffscreenRendererTest, TheEnvironmentsBackgroundIsItsFirstBasicBackgroundAtItsIntensity) {
  VOQVisInfiniteEnvironment* environment = VOQVisInfiniteEnvironment::Create();
  EXPECT_TRUE(environment->HasPlane());
  environment->RemovePlane();
  environment->SetHDRMode(3);
  EXPECT_EQ(environment->GetClearColour(), (std::array<unsigned char, 4>{0, 0, 0, 0}));
  EXPECT_EQ(environment->AddBasicBackground({0, 0, 1}, {200, 100, 40, 7}, -1.0f), E_INVALIDARG);
  ASSERT_EQ(environment->AddBasicBackground({0, 0, 1}, {200, 100, 40, 7}, 0.5f), S_OK);
  ASSERT_EQ(environment->AddBasicBackground({0, 0, 1}, {1, 2, 3, 4}, 1.0f), S_OK);
  EXPECT_EQ(environment->GetClearColour(), (std::array<unsigned char, 4>{100, 50, 20, 7}));
  EXPECT_FALSE(environment->HasPlane());
  EXPECT_EQ(environment->GetHDRMode(), 3);
  environment->Release();
  VOQFaultGuard guard("VOQVisInfiniteEnvironment::Create");
  EXPECT_EQ(VOQVisInfiniteEnvironment::Create(), nullptr);
}

}  // namespace
