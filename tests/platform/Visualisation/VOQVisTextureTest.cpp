// Textures of the graphics card: made from pixel images within the maximum size (which tests
// lower), texture arrays of one size and format, render targets made on first use, and
// texture images read and written through GDAL.
#include <gtest/gtest.h>

#include "VOQFaultPoints.h"
#include "VOQOffscreenFixtures.h"
#include "VOQTexturePixelImage.h"

using namespace VOQOffscreenFixtures;

namespace {

// The maximum size and the armed fault points are kept outside any one test, and GoogleTest runs
// TearDown even after a failed ASSERT. Without this reset a limit of 64 left by one test would
// break the first check below, which expects 16384.
class VOQVisTextureTest : public ::testing::Test {
 protected:
  void TearDown() override {
    VOQFaultPoints::DisarmAll();
    VisTextureFactory::SetMaxTextureSize(VisTextureFactory::kDefaultMaxTextureSize);
  }
};

TEST_F(VOQVisTextureTest, TexturesCopyTheirImagesWithinTheMaximumSize) {
  EXPECT_EQ(VisTextureFactory::GetMaxTextureSize(), 16384);
  ASSERT_EQ(VisTextureFactory::SetMaxTextureSize(64), S_OK);
  // 0 and 16385 are refused, and a refused value must leave the 64 in force: it is neither clamped
  // nor does it bring the default back.
  EXPECT_EQ(VisTextureFactory::SetMaxTextureSize(0), E_INVALIDARG);
  EXPECT_EQ(VisTextureFactory::SetMaxTextureSize(16385), E_INVALIDARG);
  EXPECT_EQ(VisTextureFactory::GetMaxTextureSize(), 64);
  // 64 columns lie exactly on the limit; the two images after it go one over it, one in width and
  // one in height, so each side is checked on its own. Red and green hold the column and row, so a
  // texel read from the wrong place shows itself.
  VOQPixelImage* fits = Image(64, 2, true, [](int c, int r) { return Rgba{c, r, 7, 200}; });
  VOQPixelImage* wide = Solid(65, 2, {0, 0, 0, 0}, true);
  VOQPixelImage* tall = Solid(1, 65, {0, 0, 0, 0}, false);
  IVisTexturePtr texture = VisTextureFactory::CreateTexture(fits, true, false);
  ASSERT_TRUE(texture);
  EXPECT_FALSE(VisTextureFactory::CreateTexture(wide, false, false));
  EXPECT_FALSE(VisTextureFactory::CreateTexture(tall, false, false));
  EXPECT_FALSE(VisTextureFactory::CreateTexture(nullptr, false, false));
  EXPECT_EQ(texture->GetWidth(), 64);
  EXPECT_EQ(texture->GetHeight(), 2);
  EXPECT_EQ(texture->GetFormat(), 4);
  EXPECT_EQ(texture->GetNbLayers(), 1);
  EXPECT_TRUE(texture->HasMipmaps());
  EXPECT_FALSE(texture->IsGPUOnly());
  // The texels are a copy: the image can change or go.
  fits->GetPixels()[4 * (64 + 5)] = 99;
  fits->Release();
  // With 4 bytes a texel and 64 texels a row, column 5 of row 1 starts at byte 4 * (64 + 5) = 276.
  // The image's red there was overwritten with 99, so reading 5 shows that the texture has its own
  // texels.
  const std::uint8_t* texel = texture->GetTexels(0) + 4 * (64 + 5);
  EXPECT_EQ((Rgba{texel[0], texel[1], texel[2], texel[3]}), (Rgba{5, 1, 7, 200}));
  // The only layer has index 0, so index 1 is past the end and answers null.
  EXPECT_EQ(texture->GetTexels(1), nullptr);
  wide->Release();
  tall->Release();
  VOQFaultGuard guard("VisTextureFactory::CreateTexture");
  // A 2 x 2 image is well within the limit of 64, so only the fault point can make this creation
  // fail.
  VOQPixelImage* small = Solid(2, 2, {0, 0, 0, 0}, false);
  EXPECT_FALSE(VisTextureFactory::CreateTexture(small, false, false));
  small->Release();
}

TEST_F(VOQVisTextureTest, TextureArraysTakeLayersOfOneSizeAndFormat) {
  VOQPixelImage* a = Solid(4, 2, {1, 1, 1, 255}, false);
  VOQPixelImage* b = Solid(4, 2, {2, 2, 2, 255}, false);
  VOQPixelImage* otherSize = Solid(2, 4, {3, 3, 3, 255}, false);
  VOQPixelImage* otherFormat = Solid(4, 2, {4, 4, 4, 255}, true);
  VOQPixelImage* same[2] = {a, b};
  IVisTexturePtr array = VisTextureFactory::CreateTextureLayer(same, 2, false, true);
  ASSERT_TRUE(array);
  EXPECT_EQ(array->GetNbLayers(), 2);
  EXPECT_TRUE(array->IsCompressed());
  // The two images are filled with 1 and 2, so a 2 in layer 1 shows that the layers keep the order
  // of the array passed in.
  EXPECT_EQ(array->GetTexels(1)[0], 2);
  struct Case {
    std::vector<VOQPixelImage*> images;
    int count;
    const char* why;
  };
  // Each case breaks one rule. The 4 x 2 and 2 x 4 images both have 8 texels, so comparing amounts
  // of data would not tell them apart; otherFormat keeps the 4 x 2 size and differs in format. The
  // last case passes a good image with a count of 0.
  const Case refused[] = {{{a, otherSize}, 2, "sizes differ"},
                          {{a, otherFormat}, 2, "formats differ"},
                          {{a, nullptr}, 2, "a null image"},
                          {{a}, 0, "no layer"}};
  for (const Case& c : refused) EXPECT_FALSE(VisTextureFactory::CreateTextureLayer(c.images.data(), c.count, false, false)) << c.why;
  {
    VOQFaultGuard guard("VisTextureFactory::CreateTextureLayer");
    // The same two images made an array above, so the refusal comes from the fault point.
    EXPECT_FALSE(VisTextureFactory::CreateTextureLayer(same, 2, false, false));
  }
  // The arrays of images hold plain pointers, so the images are released only after the last call
  // that uses them.
  for (VOQPixelImage* i : {a, b, otherSize, otherFormat}) i->Release();
}

TEST_F(VOQVisTextureTest, RenderTargetsAreBoundedByTheirOwnSideAndMadeOnFirstUse) {
  // The lowered maximum bounds textures made from images, not render targets.
  ASSERT_EQ(VisTextureFactory::SetMaxTextureSize(64), S_OK);
  IVisTexturePtr target = VisTextureFactory::CreateTextureGPUOnly(5000, 1667, 4, 1);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->IsGPUOnly());
  EXPECT_EQ(target->GetWidth(), 5000);
  EXPECT_EQ(target->GetHeight(), 1667);
  EXPECT_EQ(target->GetNbLevels(), 1);
  // The four numbers are width, height, format and levels; each case spoils one of them and keeps
  // the others valid.
  const std::pair<std::array<int, 4>, const char*> refused[] = {{{0, 4, 4, 1}, "no width"},
                                                                {{4, 16385, 4, 1}, "too tall"},
                                                                {{4, 4, 2, 1}, "format 2"},
                                                                {{4, 4, 4, 0}, "no level"}};
  for (const auto& [a, why] : refused) EXPECT_FALSE(VisTextureFactory::CreateTextureGPUOnly(a[0], a[1], a[2], a[3])) << why;
  IVisTexturePtr small = VisTextureFactory::CreateTextureGPUOnly(2, 1, 3, 1);
  const std::uint8_t* texels = small->GetTexels(0);
  // 2 x 1 texels of format 3 take 2 * 1 * 3 = 6 bytes, and a target that nothing was drawn into
  // reads as zeros.
  EXPECT_EQ(std::vector<std::uint8_t>(texels, texels + 6), std::vector<std::uint8_t>(6, 0));
  VOQFaultGuard guard("VisTextureFactory::CreateTextureGPUOnly");
  EXPECT_FALSE(VisTextureFactory::CreateTextureGPUOnly(2, 2, 4, 1));
}

TEST_F(VOQVisTextureTest, TextureImagesAreReadAndWrittenThroughGdal) {
  // Each channel follows its own rule, so swapped axes or a lost alpha show up: column 2 of row 1
  // is 10 * 2 = 20, 100 + 1 = 101, 50 and 255 - 2 = 253. The values are compared exactly because
  // both formats keep the samples without loss.
  VOQPixelImage* image = Image(3, 2, true, [](int c, int r) { return Rgba{10 * c, 100 + r, 50, 255 - c}; });
  auto* texture = new VOQTexturePixelImage(image);
  // The caller's reference goes before the first write, so the texture image must not depend on
  // it.
  image->Release();
  const std::string folder = WriteFile("placeholder", "");
  for (const char* format : {"TIFF", "PNG"}) {
    const std::string path = folder + "/written." + format;
    ASSERT_EQ(texture->WriteToFile(format, path), S_OK) << format;
    VOQTexturePixelImage* read = VOQTexturePixelImage::GetImage(path.c_str(), 0);
    ASSERT_TRUE(read) << format;
    EXPECT_EQ(Pixel(*read->GetPixelImage(), 2, 1), (Rgba{20, 101, 50, 253})) << format;
    EXPECT_EQ(Pixel(*read->GetPixelImage(), 0, 0), (Rgba{0, 100, 50, 255})) << format;
    read->Destroy();
  }
  // A file that is not there gives null, not a texture image without pixels.
  EXPECT_EQ(VOQTexturePixelImage::GetImage((folder + "/missing.png").c_str(), 0), nullptr);
  texture->Destroy();
  // A texture image may be made around no pixel image; the failure comes only when it is written,
  // and it still has to be destroyed.
  auto* empty = new VOQTexturePixelImage(nullptr);
  EXPECT_EQ(empty->WriteToFile("PNG", folder + "/empty.png"), E_FAIL);
  empty->Destroy();
}

}  // namespace
