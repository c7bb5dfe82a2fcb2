// The image mapping's material (its baked form answers for it), its planar mapping operator,
// and the partitioner of the shader tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQLandShaperExport.h"
#include "VOQPixelImage.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingOperator.h"
#include "VOQTrnImageMappingTexturePartitionner.h"
#include "VOQZEKStream.h"

namespace {

using Partitionner = VOQTrnImageMappingTexturePartitionner;

// The integer value of the format serves as the bytes per pixel when the zeroed buffer is sized.
// The image comes with a reference that the caller must release.
VOQPixelImage* Image(int width, int height, VOQPixelImage::Format format = VOQPixelImage::Format::RGB) {
  return VOQPixelImage::Create(format, width, height,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height *
                                                         static_cast<int>(format)));
}

// Each call writes to a stream of its own, so the bytes returned are those of this material alone
// and two forms can be compared directly.
std::vector<unsigned char> Streamed(const VOQGraphicMaterial& material, HRESULT expected) {
  VOQZEKStream stream;
  EXPECT_EQ(material.Stream(stream), expected);
  return stream.ToBytes();
}

TEST(VOQTrnImageMappingGraphicMaterialTest, TheBakedMaterialAnswersOnlyOnceBakedAndHeld) {
  ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
  VOQMappingOperator_var own, bakedOwn;
  // Two different operators are needed so that the pointer returned later tells which material
  // answered.
  own.Attach(new VOQMappingOperator);
  bakedOwn.Attach(new VOQTrnImageMappingOperator);
  VOQGraphicMaterial_var baked;
  baked.Attach(new VOQGraphicMaterial);
  baked->SetMappingOperator(bakedOwn);
  baked->SetColor(1, 0.25f, 0.5f, 0.75f);
  // Taken once before the cases, as the reference for what streaming through the baked material
  // must give byte for byte.
  const std::vector<unsigned char> bakedForm = Streamed(*baked, S_OK);

  // The two questions have different conditions. Streaming goes through the baked material as soon
  // as one is held, whatever the flag; the mapping operator comes from it only when it is both
  // held and marked baked.
  struct Case {
    const char* why;
    bool flag, held;
    bool streamsBaked;
    bool bakedOperator;
  } cases[] = {
      {"never baked: nothing streamed, the base's operator", false, false, false, false},
      {"marked baked without a baked material", true, false, false, false},
      {"a baked material held but not marked: streamed through it", false, true, true, false},
      {"baked and held", true, true, true, true},
  };
  for (const Case& c : cases) {
    VOQVar<VOQTrnImageMappingGraphicMaterial> material;
    material.Attach(new VOQTrnImageMappingGraphicMaterial);
    material->SetMappingOperator(own);
    material->setShaderFileName("UpdateTexture.xml", nullptr);
    material->SetBaked(c.flag);
    if (c.held) material->SetBakedMaterial(baked);
    const std::vector<unsigned char> form = Streamed(*material, c.streamsBaked ? S_OK : S_FALSE);
    if (c.streamsBaked) EXPECT_EQ(form, bakedForm) << c.why;
    else EXPECT_EQ(form, VOQZEKStream().ToBytes()) << c.why << ": not even the base's part";
    EXPECT_EQ(material->GetMappingOperator(), c.bakedOperator ? bakedOwn.get() : own.get()) << c.why;
  }
}

TEST(VOQTrnImageMappingGraphicMaterialTest, ItHoldsItsBakedMaterialUntilItGoes) {
  VOQGraphicMaterial* baked = new VOQGraphicMaterial;
  auto* material = new VOQTrnImageMappingGraphicMaterial;
  material->SetBakedMaterial(baked);
  // The new material starts with one reference and SetBakedMaterial adds another, so giving up the
  // test's own leaves 1.
  EXPECT_EQ(baked->Release(), 1u) << "the shader material's reference stays";
  const long live = VOQBaseUnknown::LiveCount();
  // Nothing else holds the shader material, so this release destroys it, and with it goes the last
  // reference to the baked one: two live objects fewer.
  material->Release();
  EXPECT_EQ(VOQBaseUnknown::LiveCount(), live - 2) << "both went";
}

TEST(VOQTrnImageMappingOperatorTest, UAndVFollowTheBoxWithoutClamping) {
  VOQVar<VOQTrnImageMappingOperator> op;
  op.Attach(new VOQTrnImageMappingOperator);
  const float vertices[] = {20.0f, 30.0f, 7.0f, 40.0f, 0.0f, -3.0f, 10.0f, 50.0f, 0.0f};
  float uvw[9];
  // Filled with 9 so that a coordinate the operator failed to write cannot pass for the expected
  // 0.
  std::fill(std::begin(uvw), std::end(uvw), 9.0f);
  op->ComputeTextureCoordinates(vertices, 3, nullptr, 0, nullptr, 0, uvw, nullptr);
  for (float v : uvw) EXPECT_EQ(v, 0.0f) << "a new operator's box is empty: all (0, 0, 0)";

  // With this box u = (x - 10) / 20 and v = (y - 10) / 40. The vertex (40, 0) gives u = 1.5 and v
  // = -0.25, both outside 0 to 1 and kept so. The third coordinate is 0 whatever z is.
  op->SetBox(VOQMathPoint2D(10.0, 50.0), VOQMathPoint2D(30.0, 10.0));  // (x min, y max), (x max, y min)
  op->ComputeTextureCoordinates(vertices, 3, nullptr, 0, nullptr, 0, uvw, nullptr);
  const float expected[] = {0.5f, 0.5f, 0.0f, 1.5f, -0.25f, 0.0f, 0.0f, 1.0f, 0.0f};
  for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(uvw[k], expected[k]) << k;

  // A zero width would make u a division by zero, and a zero height v; in either case all three
  // coordinates of each vertex are set to 0, not just the one concerned.
  for (const auto& [a, b] : {std::pair{VOQMathPoint2D(10.0, 50.0), VOQMathPoint2D(10.0, 10.0)},
                             std::pair{VOQMathPoint2D(10.0, 50.0), VOQMathPoint2D(30.0, 50.0)}}) {
    std::fill(std::begin(uvw), std::end(uvw), 9.0f);
    op->SetBox(a, b);
    op->ComputeTextureCoordinates(vertices, 3, nullptr, 0, nullptr, 0, uvw, nullptr);
    for (float v : uvw) EXPECT_EQ(v, 0.0f) << "a box of zero width or height";
  }
}

struct TileSpec {
  int width, height;
  VOQPixelImage::Format format;
};

TEST(VOQTrnImageMappingTexturePartitionnerTest, GroupsBySizeAndChecksFormats) {
  constexpr auto RGB = VOQPixelImage::Format::RGB;
  constexpr auto RGBA = VOQPixelImage::Format::RGBA;
  // Gives n tiles of widths 1 to n and height 1, so each tile has a size of its own and the number
  // of groups equals n.
  auto sizes = [](int n, VOQPixelImage::Format format) {
    std::vector<TileSpec> specs;
    for (int k = 1; k <= n; ++k) specs.push_back({k, 1, format});
    return specs;
  };
  // Twelve tiles but eleven sizes: the added RGBA tile shares the size 1 by 1 with an RGB one, so
  // it is the format and not the count that fails.
  std::vector<TileSpec> sameSizeOneRGBA = sizes(11, RGB);
  sameSizeOneRGBA.push_back({1, 1, RGBA});
  // The groups are filled in even when Run fails, so both are checked. Two limits apply: the
  // maximum that was set, where 11 groups pass at 11 and fail at 10, and a fixed one, where 31
  // groups pass and 32 fail under a maximum of 40.
  struct Case {
    const char* why;
    std::vector<TileSpec> tiles;
    unsigned int maximum;
    HRESULT result;
    std::size_t groups;
  } cases[] = {
      {"no tile", {}, 0, S_OK, 0},
      {"one tile and the maximum never set", {{4, 4, RGB}}, 0, E_FAIL, 1},
      {"one size in two formats", {{4, 4, RGB}, {4, 4, RGBA}}, 10, E_FAIL, 1},
      {"one tile per size: formats never compared", {{4, 4, RGB}, {5, 4, RGBA}}, 10, S_OK, 2},
      {"eleven sizes over a maximum of 10", sizes(11, RGB), 10, E_FAIL, 11},
      {"eleven sizes within a maximum of 11", sizes(11, RGB), 11, S_OK, 11},
      {"a format mismatch among eleven sizes", sameSizeOneRGBA, 11, E_FAIL, 11},
      {"31 sizes within the maximum", sizes(31, RGB), 40, S_OK, 31},
      {"32 sizes, whatever the maximum", sizes(32, RGB), 40, E_FAIL, 32},
  };
  for (const Case& c : cases) {
    Partitionner::TileList tiles;
    for (const TileSpec& t : c.tiles) tiles.push_back({Image(t.width, t.height, t.format), {}});
    Partitionner partitionner(tiles);
    partitionner.SetMaxNbPartition(c.maximum);
    EXPECT_EQ(partitionner.Run(), c.result) << c.why;
    Partitionner::Partition_t partition;
    partitionner.GetResult(partition);
    EXPECT_EQ(partition.groups.size(), c.groups) << c.why;
    // The partitioner leaves the test's references alone, so the images are released here, after
    // the last use of the result.
    for (auto& tile : tiles) tile.first->Release();
  }
}

TEST(VOQTrnImageMappingTexturePartitionnerTest, GroupsAreOrderedByWidthThenHeightAndKeepTheListOrder) {
  // The first number beside each image is a mark that tells the tiles apart in the result: 1 and 3
  // are of one size, 2 of another, and 9 has no image.
  Partitionner::TileList tiles = {{Image(8, 4), {1, 0, 0, 0}}, {Image(4, 8), {2, 0, 0, 0}},
                                  {nullptr, {9, 0, 0, 0}},     {Image(8, 4), {3, 0, 0, 0}}};
  Partitionner partitionner(tiles);
  partitionner.SetMaxNbPartition(10);
  ASSERT_EQ(partitionner.Run(), S_OK);
  Partitionner::Partition_t partition;
  partitionner.GetResult(partition);
  ASSERT_EQ(partition.groups.size(), 2u) << "a tile without image is left out";
  auto group = partition.groups.begin();
  // Width is compared before height, so {4, 8} comes before {8, 4} although its tile stands second
  // in the list.
  EXPECT_EQ(group->first, (std::array<unsigned int, 2>{4, 8}));
  ASSERT_EQ(group->second.size(), 1u);
  EXPECT_EQ(group->second[0].first, tiles[1].first);
  ++group;
  EXPECT_EQ(group->first, (std::array<unsigned int, 2>{8, 4}));
  ASSERT_EQ(group->second.size(), 2u);
  // Within the group the marks read 1 and then 3, the order of the list.
  EXPECT_EQ(group->second[0].second[0], 1.0f);
  EXPECT_EQ(group->second[1].second[0], 3.0f);

  ASSERT_EQ(partitionner.Run(), S_OK);
  partitionner.GetResult(partition);
  // Run does not empty the groups it made before: the size 8 by 4 goes from 2 tiles to 4. A caller
  // that wants a fresh partition cannot get it by running the same object again.
  EXPECT_EQ(partition.groups.rbegin()->second.size(), 4u) << "a second run appends the tiles again";
  for (auto& tile : tiles)
    if (tile.first) tile.first->Release();
}

}  // namespace
