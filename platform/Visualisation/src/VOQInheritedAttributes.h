#pragma once
// What outer representations impose on what lies below them, as VOQRep.h states the rule:
// colour, opacity and thickness from a representation whose inheritance mode has the bit and
// that holds the value (the outermost such one wins), and the graphic material: the
// outermost representation whose mode has InheritMaterial and that holds a material imposes
// it, else each primitive takes the material of the nearest representation that holds one.
// Shared by the scene graph's flattening and the offscreen renderer's walk.
#include "VOQGraphicAttributeSet.h"
#include "VOQRep.h"

class VOQGraphicMaterial;

class VOQInheritedAttributes {
 public:
  // The values in force below `rep`, which lies directly below the representation these
  // values are in force for.
  VOQInheritedAttributes Under(const VOQRep& rep) const;
  // `set` with the imposed colour, opacity and thickness put in.
  VOQGraphicAttributeSet Apply(VOQGraphicAttributeSet set) const;
  // The material the primitives below are drawn with; null for none (not counted).
  const VOQGraphicMaterial* GetMaterial() const { return material_; }

 private:
  bool color_ = false, opacity_ = false, thickness_ = false, materialImposed_ = false;
  VOQGraphicAttributeSet values_;
  const VOQGraphicMaterial* material_ = nullptr;
};
