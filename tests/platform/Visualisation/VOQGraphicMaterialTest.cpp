// Graphic materials: shader files found and read (parameters numbered from 1, kinds, the
// format's refusals), parameter values, colours and wrapping refused outside their ranges,
// and the persistent form.
#include <gtest/gtest.h>

#include <cstdlib>

#include "VOQError.h"
#include "VOQGraphicMaterial.h"
#include "VOQOffscreenFixtures.h"
#include "VOQTexturePixelImage.h"
#include "VOQZEKStream.h"

using namespace VOQOffscreenFixtures;

namespace {

// The order of the parameter elements fixes the literal indices used in the tests: BlendVal is 1,
// ObjectColor 2, ColorMapTexture24 3 and NbTerrains 4. Inserting or moving an element shifts them,
// and the stream test also expects BlendVal to be the first parameter written.
constexpr char kSmall[] = R"(<?xml version="1.0"?>
<!-- two floats, a colour and a texture -->
<shader program="drape" mode="samplers">
  <parameter name="BlendVal" kind="float"/>
  <parameter name="ObjectColor" kind="color"/>
  <parameter name="ColorMapTexture24" kind="texture" sampler="24"/>
  <parameter name="NbTerrains" kind="float"/>
</shader>)";

TEST(VOQGraphicMaterial, ParametersAreNumberedFromOneInFileOrderAndTakeValuesOfTheirKind) {
  VOQGraphicMaterial_var material;
  material.Attach(new VOQGraphicMaterial);
  // Index 0 means "no such parameter"; before GenerateShader succeeds there are no parameters to
  // find, so even a name the file declares gives 0.
  EXPECT_EQ(material->getParameter("BlendVal"), 0) << "no shader yet";
  // WriteFile answers the folder it wrote to, not the file's path, which is why the name is passed
  // separately. The checks further down read the generated shader, so a failure here stops the
  // test.
  ASSERT_EQ(material->setShaderFileName("small.xml", WriteFile("small.xml", kSmall).c_str()), S_OK);
  ASSERT_EQ(material->GenerateShader(), S_OK);
  EXPECT_TRUE(material->HasShader());
  EXPECT_FALSE(material->IsArrayMode());
  EXPECT_EQ(material->getParameter("BlendVal"), 1);
  EXPECT_EQ(material->getParameter("NbTerrains"), 4);
  EXPECT_EQ(material->getParameter("TerrainMinMax_1"), 0);
  EXPECT_EQ(material->getParameter(nullptr), 0);
  EXPECT_EQ(material->getParameterKind(3), VOQGraphicMaterial::ParameterKind::Texture);
  EXPECT_EQ(material->GetParameterSampler(3), 24);
  // One past the last of the four parameters: the kind is None rather than an error.
  EXPECT_EQ(material->getParameterKind(5), VOQGraphicMaterial::ParameterKind::None);

  const float colour[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  EXPECT_EQ(material->setParameterFloat(4, 6.0f), S_OK);
  EXPECT_EQ(material->setParameterColor(2, colour), S_OK);
  EXPECT_EQ(material->GetParameterFloat(4), 6.0f);
  EXPECT_EQ(material->GetParameterColor(2), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
  VOQPixelImage* image = Solid(2, 2, {1, 2, 3, 4}, true);
  EXPECT_EQ(material->SetParameterTexture(3, VisTextureFactory::CreateTexture(image, false, false)), S_OK);
  // The test gives up its own reference as soon as the texture is made; the width read next shows
  // that the texture does not depend on it.
  image->Release();
  EXPECT_EQ(material->GetParameterTexture(3)->GetWidth(), 2);
  // An index of no parameter (0 for an undeclared name) or of another kind changes nothing.
  for (int index : {0, -1, 5}) {
    EXPECT_EQ(material->setParameterFloat(index, 1.0f), E_INVALIDARG) << index;
    EXPECT_EQ(material->setParameterColor(index, colour), E_INVALIDARG) << index;
    EXPECT_EQ(material->SetParameterTexture(index, IVisTexturePtr()), E_INVALIDARG) << index;
  }
  // Here the indices exist but the kinds differ: 2 is the colour, 1 a float.
  EXPECT_EQ(material->setParameterFloat(2, 1.0f), E_INVALIDARG);
  EXPECT_EQ(material->setParameterColor(1, colour), E_INVALIDARG);
  EXPECT_EQ(material->SetParameterTexture(1, IVisTexturePtr()), E_INVALIDARG);
  // The refused colour and texture writes to parameter 1 left its initial 0.
  EXPECT_EQ(material->GetParameterFloat(1), 0.0f);
  // Naming another file forgets the shader.
  EXPECT_EQ(material->setShaderFileName("other.xml", nullptr), S_OK);
  // Naming a file does not open it: "other.xml" is never written, yet the name is accepted, and
  // the old shader with its numbering is dropped at once.
  EXPECT_FALSE(material->HasShader());
  EXPECT_EQ(material->getParameter("BlendVal"), 0);
}

TEST(VOQGraphicMaterial, ShaderFilesThatBreakTheFormatAreRefused) {
  // The reason is only a fragment of the message, looked up with find, so the wording around it
  // may change without breaking a case.
  struct Case {
    const char* text;
    const char* reason;
  };
  // Each text is meant to break one rule with the rest of it acceptable, so that the refusal met
  // is the one named. The sampler 33, for example, is the first number above the range 1 to 32, in
  // a parameter whose name and kind are valid.
  const Case cases[] = {
      {"<shader program=\"drape\" mode=\"samplers\">", "not readable XML"},
      {"<other/>", "no <shader> element"},
      {"<shader program=\"shade\" mode=\"samplers\"/>", "unknown program"},
      {"<shader program=\"drape\"/>", "neither samplers nor array"},
      {"<shader program=\"drape\" mode=\"samplers\"><parameter kind=\"float\"/></shader>", "without name"},
      {"<shader program=\"drape\" mode=\"samplers\"><parameter name=\"a\" kind=\"float\"/>"
       "<parameter name=\"a\" kind=\"color\"/></shader>",
       "declared twice"},
      {"<shader program=\"drape\" mode=\"samplers\"><parameter name=\"a\" kind=\"int\"/></shader>", "unknown kind"},
      {"<shader program=\"drape\" mode=\"samplers\"><parameter name=\"t\" kind=\"texture\" sampler=\"33\"/></shader>",
       "sampler from 1 to 32"},
      {"<shader program=\"drape\" mode=\"samplers\"><parameter name=\"t\" kind=\"texture\" sampler=\"2\"/>"
       "<parameter name=\"u\" kind=\"texture\" sampler=\"2\"/></shader>",
       "sampler 2 given twice"},
      {"<shader program=\"drape\" mode=\"array\"><parameter name=\"t\" kind=\"float\"/></shader>",
       "exactly one texture"},
  };
  for (const Case& c : cases) {
    // A new material for each case, so that HasShader cannot be answered from an earlier one.
    VOQGraphicMaterial_var material;
    material.Attach(new VOQGraphicMaterial);
    ASSERT_EQ(material->setShaderFileName("bad.xml", WriteFile("bad.xml", c.text).c_str()), S_OK);
    EXPECT_EQ(material->GenerateShader(), E_FAIL) << c.text;
    EXPECT_NE(VOQError::VOQGetLastError().find(c.reason), std::string::npos) << VOQError::VOQGetLastError();
    EXPECT_FALSE(material->HasShader());
  }
  VOQGraphicMaterial_var material;
  material.Attach(new VOQGraphicMaterial);
  EXPECT_EQ(material->GenerateShader(), E_FAIL) << "no file named";
  // Null and empty names are refused when given; a name that merely cannot be found is accepted
  // and fails later, in GenerateShader.
  EXPECT_EQ(material->setShaderFileName(nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(material->setShaderFileName("", nullptr), E_INVALIDARG);
  // A name that would leave the folders searched is never found.
  EXPECT_EQ(material->setShaderFileName("../small.xml", nullptr), S_OK);
  EXPECT_EQ(material->GenerateShader(), E_FAIL);
}

TEST(VOQGraphicMaterial, ShaderFilesAreFoundInTheAddedFoldersThenTheEnvironmentsFolders) {
  // Each folder holds a file of its own name and one named "both.xml" with its own parameter.
  const std::string added = WriteFile("added.xml", kSmall);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a shader is generated from it.
  std::ofstream(added + "/both.xml") << R"(<shader program="drape" mode="samplers"><parameter name="fromAdded" kind="float"/></shader>)";
  const std::string environment = WriteFile("environment.xml", kSmall);
  std::ofstream(environment + "/both.xml") << R"(<shader program="drape" mode="samplers"><parameter name="fromEnvironment" kind="float"/></shader>)";
  // The folders are separated by colons; the first does not exist, which must not stop the search
  // from reaching the second.
  ASSERT_EQ(setenv("VOQ_SHADER_PATH", ("/nonexistent:" + environment).c_str(), 1), 0);
  // With a null folder only the searched folders can supply the file. A failed generation answers
  // an empty handle, which tests as false.
  auto generated = [](const char* file) {
    VOQGraphicMaterial_var material;
    material.Attach(new VOQGraphicMaterial);
    material->setShaderFileName(file, nullptr);
    return material->GenerateShader() == S_OK ? material : VOQGraphicMaterial_var();
  };
  EXPECT_TRUE(generated("environment.xml"));
  EXPECT_FALSE(generated("added.xml"));
  // The parameter's name tells which "both.xml" was read, as the other file would give 0 here.
  EXPECT_EQ(generated("both.xml")->getParameter("fromEnvironment"), 1);
  // The call is made on the class, not on a material, and the test does not undo it. The refusal
  // of "added.xml" therefore has to be checked before this line.
  VOQGraphicMaterial::AddShaderSearchPath(added.c_str());
  EXPECT_TRUE(generated("added.xml"));
  EXPECT_EQ(generated("both.xml")->getParameter("fromAdded"), 1);
  unsetenv("VOQ_SHADER_PATH");
  // The variable is read again for this generation: had its folders been kept from an earlier one,
  // the file would still be found.
  EXPECT_FALSE(generated("environment.xml"));
}

TEST(VOQGraphicMaterial, ColoursFunctionsAndWrappingAreRefusedOutsideTheirRanges) {
  VOQGraphicMaterial_var material;
  material.Attach(new VOQGraphicMaterial);
  // The starting values lie outside 0 to 1, so a GetColor that wrote nothing would be noticed.
  float r = -1, g = -1, b = -1;
  ASSERT_EQ(material->GetColor(1, r, g, b), S_OK);
  EXPECT_EQ((std::array<float, 3>{r, g, b}), (std::array<float, 3>{1, 1, 1})) << "a new diffuse colour is white";
  ASSERT_EQ(material->GetColor(0, r, g, b), S_OK);
  EXPECT_EQ((std::array<float, 3>{r, g, b}), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(material->SetColor(4, 1, 1, 1), E_INVALIDARG);
  EXPECT_EQ(material->SetColor(1, 1.5f, 1, 1), E_INVALIDARG);
  // NaN compares false with both bounds, so a range check written as "below 0 or above 1" would
  // let it through.
  EXPECT_EQ(material->SetColor(1, NAN, 1, 1), E_INVALIDARG);
  EXPECT_EQ(material->GetColor(-1, r, g, b), E_INVALIDARG);
  EXPECT_EQ(material->SetTextureFunction(2), E_INVALIDARG);
  // The refused 2 left the function at its initial 1.
  EXPECT_EQ(material->GetTextureFunction(), 1);
  // The first argument is the wrapping, 0 to 2, the second the component, 0 or 1; each of the two
  // refusals goes one past one of these ranges.
  EXPECT_EQ(material->SetTextureWrapping(3, 0), E_INVALIDARG);
  EXPECT_EQ(material->SetTextureWrapping(2, 2), E_INVALIDARG);
  EXPECT_EQ(material->SetTextureWrapping(2, 1), S_OK);
  // Only component 1 was set, so component 0 keeps its initial wrapping.
  EXPECT_EQ(material->GetTextureWrapping(0), 0);
  EXPECT_EQ(material->GetTextureWrapping(1), 2);
}

TEST(VOQGraphicMaterial, TheStreamHoldsTheMaterialOnlyWhenItIsStreamable) {
  VOQGraphicMaterial_var material;
  material.Attach(new VOQGraphicMaterial);
  EXPECT_TRUE(material->IsStreamable());
  // Without alpha the 255 is dropped and each pixel takes three bytes, as the stream shows further
  // down.
  VOQPixelImage* image = Solid(3, 2, {9, 8, 7, 255}, false);
  auto* texture = new VOQTexturePixelImage(image);
  image->Release();
  material->SetTextureImage(texture);
  // The test lets go of the texture once the material has it; the pixels read back later show that
  // the material still does.
  texture->Destroy();
  ASSERT_EQ(material->setShaderFileName("small.xml", WriteFile("small.xml", kSmall).c_str()), S_OK);
  ASSERT_EQ(material->GenerateShader(), S_OK);
  material->setParameterFloat(1, 0.5f);
  VOQZEKStream stream;
  ASSERT_EQ(material->Stream(stream), S_OK);
  std::string text;
  // Items are read back in the order they were written, so a change to what Stream writes has to
  // be followed in this sequence of reads.
  ASSERT_EQ(stream.ReadString(text, "class"), S_OK);
  EXPECT_EQ(text, "VOQGraphicMaterial");
  // Skip to the texture: 12 colour values, two functions, filter, wrapping, activation and
  // the operator's name.
  double value = 0;
  std::int32_t number = 0;
  for (int i = 0; i < 12; ++i) ASSERT_EQ(stream.ReadDouble(value, "color"), S_OK);
  for (int i = 0; i < 7; ++i) ASSERT_EQ(stream.ReadLong(number, ""), S_OK);
  ASSERT_EQ(stream.ReadString(text, "operator"), S_OK);
  EXPECT_EQ(text, "");
  std::int32_t width = 0, height = 0, bytes = 0;
  ASSERT_EQ(stream.ReadLong(width, "texture width"), S_OK);
  ASSERT_EQ(stream.ReadLong(height, "texture height"), S_OK);
  ASSERT_EQ(stream.ReadLong(bytes, "texture bytes per pixel"), S_OK);
  ASSERT_EQ(stream.ReadString(text, "texture pixels"), S_OK);
  EXPECT_EQ((std::array<int, 3>{width, height, bytes}), (std::array<int, 3>{3, 2, 3}));
  // Six pixels of three bytes, 18 in all. The string is built from a literal and would end at a
  // zero byte, so the colour components must stay nonzero.
  EXPECT_EQ(text, std::string("\x09\x08\x07\x09\x08\x07\x09\x08\x07\x09\x08\x07\x09\x08\x07\x09\x08\x07"));
  ASSERT_EQ(stream.ReadString(text, "shader"), S_OK);
  // The name is stored without the folder it was found in.
  EXPECT_EQ(text, "small.xml");
  ASSERT_EQ(stream.ReadString(text, "parameter"), S_OK);
  EXPECT_EQ(text, "BlendVal");
  ASSERT_EQ(stream.ReadDouble(value, "value"), S_OK);
  // 0.5 is exact both as float and as double, so plain equality holds; a value such as 0.1f would
  // not equal the double 0.1.
  EXPECT_EQ(value, 0.5);

  material->SetStreamable(false);
  VOQZEKStream none;
  // S_FALSE is a success code, so a caller that only tests for failure will not notice that
  // nothing was written.
  EXPECT_EQ(material->Stream(none), S_FALSE);
  EXPECT_EQ(none.GetNbItems(), 0);
}

}  // namespace
