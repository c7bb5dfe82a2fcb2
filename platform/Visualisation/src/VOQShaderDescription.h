#pragma once
// The description of a shader file, as VOQGraphicMaterial::GenerateShader reads it (the
// format is documented in VOQGraphicMaterial.h): the program it runs, its mode and its
// parameters in file order.
#include <string>
#include <vector>

#include "VOQTypes.h"

class VOQShaderDescription {
 public:
  enum class Kind { Float, Color, Texture };
  enum class Mode { Samplers, Array };
  struct Parameter {
    std::string name;
    Kind kind = Kind::Float;
    int sampler = 0;  // texture parameters of the samplers mode: 1 to kMaxSamplers
  };
  static constexpr int kMaxSamplers = 32;

  // Reads the file at `path`. S_OK; E_FAIL with the reason (file, what is wrong) in
  // VOQError::VOQGetLastError() when it cannot be read or breaks the format; `*this` is
  // then left as it was.
  HRESULT Read(const std::string& path);

  const std::string& GetProgram() const { return program_; }
  Mode GetMode() const { return mode_; }
  const std::vector<Parameter>& GetParameters() const { return parameters_; }

 private:
  std::string program_;
  Mode mode_ = Mode::Samplers;
  std::vector<Parameter> parameters_;
};
