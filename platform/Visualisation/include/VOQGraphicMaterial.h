#pragma once
// A graphic material: how the faces of a representation are coloured when they are drawn
// (VOQRep::SetGraphicMaterial, or an object's VOQIGraphicMaterial). Either plain (colours,
// an optional texture image with its mapping operator and functions) or a shader material,
// whose program computes each fragment from the parameters the caller sets by name.
//
// Ownership: a counted object made with the object model's allocator; a new one holds its
// creator's reference. It holds one reference on its mapping operator, its texture image and
// each texture given to a parameter.
//
// What the offscreen renderer (VOQSupport::DrawSceneDirectly) draws with it, per fragment of
// a face, unlit (colours from 0 to 1, alpha 1 opaque):
// - a shader material (GenerateShader succeeded): its program, below;
// - else with a texture image: the image sampled bilinearly at the fragment's texture
//   coordinates (interpolated linearly from the face's, or computed by the mapping operator
//   when the face has none; a face with neither shows the diffuse colour). Wrapping per
//   component: 0 repeats, 1 clamps to the edge texels, 2 clamps to the border: a coordinate
//   outside 0 to 1 gives the diffuse colour, opaque. Texture function 0 replaces the colour by
//   the texel, 1 (modulate) multiplies the texel's red, green and blue by the diffuse colour;
// - else the diffuse colour (colour type 1), opaque.
// Values recorded and not drawn: the colours of the other types, the mapping function, the
// texture filter (sampling is always bilinear), the material-properties activation.
//
// Shader files. setShaderFileName names a file; GenerateShader reads it from the folder
// given, or else finds it as message catalogs are found: in the folders added by
// AddShaderSearchPath (the latest first), then those of the environment variable
// "VOQ_SHADER_PATH" (":"-separated), then "resources/shaders" beside the host's libraries.
// The file is XML:
//
//   <shader program="drape" mode="samplers">        (mode "samplers" or "array")
//     <parameter name="ObjectColor" kind="color"/>   (kinds "float", "color", "texture")
//     <parameter name="ColorMapTexture1" kind="texture" sampler="1"/>
//   </shader>
//
// Parameters are numbered from 1 in file order (getParameter); names are unique. In the
// samplers mode each texture parameter names its sampler, 1 to 32, each once; the array mode
// has exactly one texture parameter, which takes a texture array. Values start at 0 (floats),
// (0, 0, 0, 0) (colours) and no texture. The one program is "drape"; per fragment at its model
// x, y, reading its parameters by name (a parameter the file does not declare reads as its
// start value):
//   base := "ObjectColor" (red, green, blue, alpha); when "ColoredMode" is above 0.5 and the
//           face has vertex colours (VOQ3DFaceGP::SetVertexColors), their linear
//           interpolation instead;
//   result := base; then for each texture laid on the point, in order, its bilinear sample s
//           (clamped to its edge texels) over the result by its alpha: result := s.a s +
//           (1 - s.a) result for red, green and blue, and s.a + (1 - s.a) result.a for alpha;
//   result := (1 - "BlendVal") result + "BlendVal" base.
// The textures laid: samplers mode, each texture parameter whose texture is set, in sampler
// order, when the colour parameter "TerrainMinMax_<sampler>" holds a rectangle (x0, y0, x1,
// y1) that holds the point (u = (x - x0) / (x1 - x0) and v = (y - y0) / (y1 - y0) both within
// 0 to 1; u runs along the texture's columns, v along its rows from row 0); array mode, layers
// k = 1 to "NbTerrains" of the array (no more than it holds) with "TerrainMinMax_<k>".
#include <array>
#include <string>
#include <vector>

#include "IVisTexture.h"
#include "VOQBaseUnknown.h"
#include "VOQMappingOperator.h"
#include "VOQVar.h"

class VOQTexturePixelImage;
class VOQZEKStream;

class VOQGraphicMaterial : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // Colour types: 0 ambient, 1 diffuse (the one drawn), 2 specular, 3 emissive.
  static constexpr int kNbColorTypes = 4;
  // Parameter kinds, as getParameterKind answers them.
  enum class ParameterKind { None, Float, Color, Texture };

  VOQGraphicMaterial();

  // Red, green and blue from 0 to 1 of colour type `type`. E_INVALIDARG (nothing changes)
  // for another type or a value outside 0 to 1. A new material's colours are black but the
  // diffuse one, white.
  HRESULT SetColor(int type, float red, float green, float blue);
  HRESULT GetColor(int type, float& red, float& green, float& blue) const;

  // Keeps `op` (a reference taken; null drops it).
  void SetMappingOperator(VOQMappingOperator* op);
  // The operator kept, not counted; null when none. Subclasses may answer another one.
  virtual VOQMappingOperator* GetMappingOperator() const;
  // Keeps `texture` (a reference taken; null drops it).
  void SetTextureImage(VOQTexturePixelImage* texture);
  VOQTexturePixelImage* GetTextureImage() const { return textureImage_; }
  void SetMappingFunction(int function) { mappingFunction_ = function; }
  int GetMappingFunction() const { return mappingFunction_; }
  // 0 replace, 1 modulate (see above); other values are refused (E_INVALIDARG). New: 1.
  HRESULT SetTextureFunction(int function);
  int GetTextureFunction() const { return textureFunction_; }
  void SetTextureFilter(int minification, int magnification) { filter_ = {minification, magnification}; }
  std::array<int, 2> GetTextureFilter() const { return filter_; }
  // Wrapping `mode` (0 repeat, 1 edge, 2 border) of texture-coordinate component `component`
  // (0 u, 1 v). E_INVALIDARG for another mode or component. New: 0 on both.
  HRESULT SetTextureWrapping(int mode, int component);
  int GetTextureWrapping(int component) const;
  void SetMaterialPropertiesActivation(int activation) { activation_ = activation; }
  int GetMaterialPropertiesActivation() const { return activation_; }

  // Shader. `file` is a plain file name; `folder` the folder to read it from, or null to
  // search (see above). E_INVALIDARG for a null or empty file name. Forgets a shader
  // generated before.
  HRESULT setShaderFileName(const char* file, const char* folder);
  // Reads the file named and makes the shader's parameters. S_OK; E_FAIL (no shader, the
  // reason in VOQError::VOQGetLastError()) when no file was named, it is not found, or it
  // breaks the format. Cost: one read of the file.
  HRESULT GenerateShader();
  bool HasShader() const { return hasShader_; }
  // The number (from 1) of the parameter `name`; 0 when the shader has none (or there is no
  // shader, or `name` is null).
  int getParameter(const char* name) const;
  int GetNbParameters() const { return static_cast<int>(parameters_.size()); }
  // The kind of parameter `index` (None outside) and, for a texture of the samplers mode, its
  // sampler (0 otherwise).
  ParameterKind getParameterKind(int index) const;
  int GetParameterSampler(int index) const;
  // True when the shader runs in the array mode.
  bool IsArrayMode() const { return arrayMode_; }
  // Set parameter `index`'s value. E_INVALIDARG (nothing changes) for an index that names no
  // parameter (0 included) or one of another kind.
  HRESULT setParameterFloat(int index, float value);
  HRESULT setParameterColor(int index, const float values[4]);
  HRESULT SetParameterTexture(int index, const IVisTexturePtr& texture);
  // The values held (start values for an index outside: 0, (0, 0, 0, 0), null).
  float GetParameterFloat(int index) const;
  std::array<float, 4> GetParameterColor(int index) const;
  IVisTexturePtr GetParameterTexture(int index) const;
  const std::string& GetShaderFileName() const { return shaderFile_; }

  // Whether Stream writes the material; a new material is streamable.
  void SetStreamable(bool streamable) { streamable_ = streamable; }
  bool IsStreamable() const { return streamable_; }
  // Writes the material's persistent form into `stream`: its class name, colours, functions,
  // filter, wrapping, activation, the mapping operator's class name (empty for none), the
  // texture image (width, height, bytes per pixel and its pixels), the shader file name and
  // each parameter's name and value (a texture as its width, height and layer count).
  // S_OK; S_FALSE, nothing written, when the material is not streamable.
  virtual HRESULT Stream(VOQZEKStream& stream) const;

  // Adds a folder searched first for shader files.
  static void AddShaderSearchPath(const char* folder);

 protected:
  ~VOQGraphicMaterial() override;

 private:
  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    int sampler = 0;
    std::array<float, 4> values{};
    IVisTexturePtr texture;
  };
  Parameter* At(int index, ParameterKind kind);
  const Parameter* At(int index) const;

  std::array<std::array<float, 3>, kNbColorTypes> colours_{};
  VOQMappingOperator* operator_ = nullptr;         // counted
  VOQTexturePixelImage* textureImage_ = nullptr;  // counted
  int mappingFunction_ = 0;
  int textureFunction_ = 1;
  std::array<int, 2> filter_{0, 0};
  std::array<int, 2> wrapping_{0, 0};
  int activation_ = 0;
  std::string shaderFile_;
  std::string shaderFolder_;
  bool hasShader_ = false;
  bool arrayMode_ = false;
  std::vector<Parameter> parameters_;
  bool streamable_ = true;
};
VOQDeclareHandle(VOQGraphicMaterial);
