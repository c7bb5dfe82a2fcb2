/*
 * Holds the colours, texture, mapping and shader parameters of a material and writes them to a
 * stream. A shader takes two steps: setShaderFileName notes the file and forgets the earlier
 * parameters, then GenerateShader finds and reads it and fills the parameter list. After that,
 * getParameter turns a name into an index counted from 1, which the parameter setters and getters
 * take. The folders searched for shaders are shared by all materials under a mutex, while the
 * state of a material itself has no lock.
 */
#include "VOQGraphicMaterial.h"

#include <mutex>
#include <utility>

#include "VOQError.h"
#include "VOQPixelImage.h"
#include "VOQShaderDescription.h"
#include "VOQSysResourcePath.h"
#include "VOQTexturePixelImage.h"
#include "VOQZEKStream.h"

VOQImplementClass(VOQGraphicMaterial, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

struct SearchPaths {
  std::mutex lock;
  std::vector<std::string> folders;
};
SearchPaths& Paths() {
  // Allocated and never deleted, so the folders stay usable while other static objects are
  // destroyed.
  static SearchPaths* paths = new SearchPaths;
  return *paths;
}

template <class T>
void Keep(T*& held, T* given) {
  // The new object is counted before the old one is released, so giving the object already held
  // does not destroy it. Null just lets go of the old one.
  if (given) given->AddRef();
  if (T* previous = std::exchange(held, given)) previous->Release();
}

}  // namespace

// Colour 1 is the one the offscreen rasteriser draws with. White leaves a texture unchanged when
// the two are multiplied.
VOQGraphicMaterial::VOQGraphicMaterial() { colours_[1] = {1.0f, 1.0f, 1.0f}; }

VOQGraphicMaterial::~VOQGraphicMaterial() {
  Keep<VOQMappingOperator>(operator_, nullptr);
  Keep<VOQTexturePixelImage>(textureImage_, nullptr);
}

HRESULT VOQGraphicMaterial::SetColor(int type, float red, float green, float blue) {
  if (type < 0 || type >= kNbColorTypes) return E_INVALIDARG;
  // The negated test also refuses NaN, for which both comparisons are false. All three channels
  // are checked before the colour is stored, so a refused call changes nothing.
  for (float c : {red, green, blue})
    if (!(c >= 0.0f && c <= 1.0f)) return E_INVALIDARG;
  colours_[static_cast<std::size_t>(type)] = {red, green, blue};
  return S_OK;
}

// On a bad type the three outputs are left as they were.
HRESULT VOQGraphicMaterial::GetColor(int type, float& red, float& green, float& blue) const {
  if (type < 0 || type >= kNbColorTypes) return E_INVALIDARG;
  const auto& c = colours_[static_cast<std::size_t>(type)];
  red = c[0];
  green = c[1];
  blue = c[2];
  return S_OK;
}

void VOQGraphicMaterial::SetMappingOperator(VOQMappingOperator* op) { Keep(operator_, op); }

VOQMappingOperator* VOQGraphicMaterial::GetMappingOperator() const { return operator_; }

void VOQGraphicMaterial::SetTextureImage(VOQTexturePixelImage* texture) { Keep(textureImage_, texture); }

// The offscreen rasteriser multiplies the texture by colour 1 for function 1, and shows the
// texture alone for 0.
HRESULT VOQGraphicMaterial::SetTextureFunction(int function) {
  if (function != 0 && function != 1) return E_INVALIDARG;
  textureFunction_ = function;
  return S_OK;
}

// Component 0 is u and 1 is v. In the offscreen rasteriser mode 0 repeats the texture, 1 holds its
// edge texels, and 2 shows colour 1 outside the range 0 to 1.
HRESULT VOQGraphicMaterial::SetTextureWrapping(int mode, int component) {
  if (mode < 0 || mode > 2 || component < 0 || component > 1) return E_INVALIDARG;
  wrapping_[static_cast<std::size_t>(component)] = mode;
  return S_OK;
}

int VOQGraphicMaterial::GetTextureWrapping(int component) const {
  return component == 0 || component == 1 ? wrapping_[static_cast<std::size_t>(component)] : 0;
}

// Only notes the names; the file is not opened here. The old parameters go at once, because their
// indices belong to the previous file. A null folder means that GenerateShader searches for the
// file.
HRESULT VOQGraphicMaterial::setShaderFileName(const char* file, const char* folder) {
  if (!file || !*file) return E_INVALIDARG;
  shaderFile_ = file;
  shaderFolder_ = folder ? folder : "";
  hasShader_ = false;
  arrayMode_ = false;
  parameters_.clear();
  return S_OK;
}

// Clears the earlier result first and sets hasShader_ last, so any failure leaves the material
// without a shader or parameters. Parameter values set before the call are lost too, and have to
// be set again.
HRESULT VOQGraphicMaterial::GenerateShader() {
  hasShader_ = false;
  arrayMode_ = false;
  parameters_.clear();
  if (shaderFile_.empty()) {
    VOQError::VOQSetLastError("no shader file was named");
    return E_FAIL;
  }
  std::string path;
  // A named folder is used as it is, without falling back to the search folders.
  if (!shaderFolder_.empty()) {
    path = shaderFolder_ + "/" + shaderFile_;
  } else {
    std::vector<std::string> added;
    {
      SearchPaths& p = Paths();
      std::lock_guard guard(p.lock);
      // Copied so that the lock is not held while the disk is searched.
      added = p.folders;
    }
    path = VOQSysResourcePath::Find(VOQSysResourcePath::Folders(added, "VOQ_SHADER_PATH", "shaders"), shaderFile_);
    if (path.empty()) {
      VOQError::VOQSetLastError("shader file " + shaderFile_ + " not found");
      return E_FAIL;
    }
  }
  VOQShaderDescription description;
  if (FAILED(description.Read(path))) return E_FAIL;
  for (const VOQShaderDescription::Parameter& d : description.GetParameters()) {
    Parameter p;
    p.name = d.name;
    p.sampler = d.sampler;
    // A kind that is neither Float nor Color is taken as a texture.
    p.kind = d.kind == VOQShaderDescription::Kind::Float   ? ParameterKind::Float
             : d.kind == VOQShaderDescription::Kind::Color ? ParameterKind::Color
                                                           : ParameterKind::Texture;
    parameters_.push_back(std::move(p));
  }
  // In array mode the layers of one texture serve as the terrains; otherwise each sampler has a
  // texture of its own.
  arrayMode_ = description.GetMode() == VOQShaderDescription::Mode::Array;
  hasShader_ = true;
  return S_OK;
}

// Gives 0 for a null or unknown name, an index that At refuses. A caller may therefore pass the
// result straight to a getter and read zero for a missing parameter. If a name occurs twice, the
// first one is found.
int VOQGraphicMaterial::getParameter(const char* name) const {
  if (!name) return 0;
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i) + 1;
  return 0;
}

// With 3 parameters, indices 1 to 3 reach elements 0 to 2, while 0 and 4 give null. The pointer is
// good only until the parameter list is next cleared or filled.
const VOQGraphicMaterial::Parameter* VOQGraphicMaterial::At(int index) const {
  return index >= 1 && index <= GetNbParameters() ? &parameters_[static_cast<std::size_t>(index - 1)] : nullptr;
}

// Also null when the parameter is of another kind, which is how the setters refuse a float given
// to a colour. The const_cast is sound because this overload runs on a non-const material.
VOQGraphicMaterial::Parameter* VOQGraphicMaterial::At(int index, ParameterKind kind) {
  auto* p = const_cast<Parameter*>(std::as_const(*this).At(index));
  return p && p->kind == kind ? p : nullptr;
}

VOQGraphicMaterial::ParameterKind VOQGraphicMaterial::getParameterKind(int index) const {
  const Parameter* p = At(index);
  return p ? p->kind : ParameterKind::None;
}

int VOQGraphicMaterial::GetParameterSampler(int index) const {
  const Parameter* p = At(index);
  return p ? p->sampler : 0;
}

HRESULT VOQGraphicMaterial::setParameterFloat(int index, float value) {
  Parameter* p = At(index, ParameterKind::Float);
  if (!p) return E_INVALIDARG;
  p->values[0] = value;
  return S_OK;
}

HRESULT VOQGraphicMaterial::setParameterColor(int index, const float values[4]) {
  Parameter* p = At(index, ParameterKind::Color);
  if (!p || !values) return E_INVALIDARG;
  for (int k = 0; k < 4; ++k) p->values[static_cast<std::size_t>(k)] = values[k];
  return S_OK;
}

// An empty texture is accepted and takes the place of the earlier one.
HRESULT VOQGraphicMaterial::SetParameterTexture(int index, const IVisTexturePtr& texture) {
  Parameter* p = At(index, ParameterKind::Texture);
  if (!p) return E_INVALIDARG;
  p->texture = texture;
  return S_OK;
}

// A wrong index and a wrong kind both read as zero, so a caller that must tell them from a real
// zero has to ask getParameterKind.
float VOQGraphicMaterial::GetParameterFloat(int index) const {
  const Parameter* p = At(index);
  return p && p->kind == ParameterKind::Float ? p->values[0] : 0.0f;
}

std::array<float, 4> VOQGraphicMaterial::GetParameterColor(int index) const {
  const Parameter* p = At(index);
  return p && p->kind == ParameterKind::Color ? p->values : std::array<float, 4>{};
}

IVisTexturePtr VOQGraphicMaterial::GetParameterTexture(int index) const {
  const Parameter* p = At(index);
  return p && p->kind == ParameterKind::Texture ? p->texture : IVisTexturePtr();
}

// The values go out in a fixed order, so moving, adding or dropping a write changes the format. A
// missing operator or image is written as empty text and zero sizes, which keeps the later values
// in their places. A material that is not streamable writes nothing and gives S_FALSE.
HRESULT VOQGraphicMaterial::Stream(VOQZEKStream& stream) const {
  if (!streamable_) return S_FALSE;
  stream.WriteString(IsA(), "class");
  for (const auto& c : colours_)
    for (float v : c) stream.WriteDouble(v, "color");
  stream.WriteLong(mappingFunction_, "mapping function");
  stream.WriteLong(textureFunction_, "texture function");
  for (int f : filter_) stream.WriteLong(f, "filter");
  for (int w : wrapping_) stream.WriteLong(w, "wrapping");
  stream.WriteLong(activation_, "activation");
  stream.WriteString(operator_ ? operator_->IsA() : "", "operator");
  const VOQPixelImage* image = textureImage_ ? textureImage_->GetPixelImage() : nullptr;
  int width = 0, height = 0;
  if (image) image->GetSize(width, height);
  stream.WriteLong(width, "texture width");
  stream.WriteLong(height, "texture height");
  stream.WriteLong(image ? image->GetBytesPerPixel() : 0, "texture bytes per pixel");
  // The string is built with its length, so zero bytes among the pixels are kept: an image of 2 by
  // 3 pixels at 4 bytes each gives 24 bytes. Casting the width first makes the product a
  // std::size_t one.
  stream.WriteString(image ? std::string(reinterpret_cast<const char*>(image->GetPixels()),
                                         static_cast<std::size_t>(width) * height * image->GetBytesPerPixel())
                           : std::string(),
                     "texture pixels");
  // A file that was named but not successfully read is written as no shader.
  stream.WriteString(hasShader_ ? shaderFile_ : std::string(), "shader");
  for (const Parameter& p : parameters_) {
    stream.WriteString(p.name, "parameter");
    // Only the dimensions of a parameter's texture are written, not its texels, so two textures of
    // the same size give the same output.
    if (p.kind == ParameterKind::Texture) {
      stream.WriteLong(p.texture ? p.texture->GetWidth() : 0, "texture width");
      stream.WriteLong(p.texture ? p.texture->GetHeight() : 0, "texture height");
      stream.WriteLong(p.texture ? p.texture->GetNbLayers() : 0, "texture layers");
    } else {
      // A float uses just the first of the four values.
      const int n = p.kind == ParameterKind::Float ? 1 : 4;
      for (int k = 0; k < n; ++k) stream.WriteDouble(p.values[static_cast<std::size_t>(k)], "value");
    }
  }
  return S_OK;
}

void VOQGraphicMaterial::AddShaderSearchPath(const char* folder) {
  if (!folder) return;
  SearchPaths& p = Paths();
  std::lock_guard guard(p.lock);
  // The newest folder goes to the front: adding A and then B gives B, A. Shaders already read are
  // not affected.
  p.folders.insert(p.folders.begin(), folder);
}
