#pragma once
// The texture image of a graphic material as the material's persistent form holds it
// (VOQGraphicMaterial::Stream): its width, height, bytes per pixel and pixels. The form is
// what a document keeps of a material, and the one way to the texture of a material whose
// class is the module's own: the image mapping's shader material answers it with the plain
// material it was baked into.
//
// Read() answers the texture with its rows bottom-up, as pixel images hold them; Upright()
// gives them from the top (row 0 the upper edge), as a PNG wants them. `className` is the
// class the form names first (the baked material's, for a baked shader material).
// Errors (VOQHostError): a material that writes no form, or a form without texture or
// whose pixels do not match its size.
// Cost: one copy of the texture in the stream, one out of it.
#include <cstdint>
#include <string>
#include <vector>

class VOQGraphicMaterial;

struct VOQHostMaterialTexture {
  std::string className;
  int width = 0, height = 0, bytesPerPixel = 0;
  std::vector<std::uint8_t> pixels;  // rows bottom-up

  static VOQHostMaterialTexture Read(const VOQGraphicMaterial& material);
  std::vector<std::uint8_t> Upright() const;
};
