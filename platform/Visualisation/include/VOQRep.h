#pragma once
// The base of the representations that the host's visualisation shows: 3D representations
// (VOQ3DRep: bags, custom representations, 2D-to-3D placements) and 2D ones (VOQ2DRep: bags
// and custom representations placed in 3D by a VOQ2DTo3DRep).
//
// Ownership: a representation is a counted object; a new one holds one reference, its
// creator's. A bag takes over the reference of the child added to it (AddChild), a custom
// representation that of a primitive added to it (AddGP): the caller must not give it up
// afterwards. A VOQ2DTo3DRep shares the 2D representation it places: it takes a reference
// of its own, so one 2D bag can be placed several times, and its creator gives its own
// reference up (Destroy) once it has placed it, placed or not. Destroy() gives up the
// caller's reference; the representation goes when nobody holds it any more, and releases
// its children and primitives then.
//
// Settings of the representation itself (its content aside):
// - colour (SetColor) and graphic attribute set (SetGraphicAttributeSet): the values it
//   holds; none until set. SetColor sets the colour and the opacity, the attribute set
//   the colour, the opacity and the thickness.
// - inheritance modes (SetInheritanceMode): each call adds its bits, and every value given
//   is recorded in order. Bit InheritColor (0x0002) makes the representation's colour,
//   InheritOpacity (0x0004) its opacity, InheritThickness (0x0040) its thickness replace
//   those of everything drawn below it, when it holds that value; the outermost such
//   representation of a tree wins. InheritMaterial (0x1000) does the same for the graphic
//   material (see below). InheritLineType (0x0010) and the other bits are recorded, not
//   drawn.
// - graphic material (SetGraphicMaterial): the material the faces below it are drawn with
//   by the offscreen renderer (VOQSupport::DrawSceneDirectly): that of the nearest
//   representation holding one, unless an outer one holding one has InheritMaterial. The
//   material inheritance value (SetMaterialInheritance) is recorded, not drawn.
// - show state: a hidden representation (SetShow(0)) is not drawn, nor anything below it.
//
// Every live representation is known to the scene graph (VOQSceneGraph::GetLiveReps), from
// its construction to its destruction.
#include <cstdint>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQGraphicAttributeSet.h"
#include "VOQGraphicPrimitive.h"
#include "VOQVar.h"

class VOQGraphicMaterial;
class VOQMappingOperator;

class VOQRep : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  static constexpr int InheritColor = 0x0002;
  static constexpr int InheritOpacity = 0x0004;
  static constexpr int InheritLineType = 0x0010;
  static constexpr int InheritThickness = 0x0040;
  static constexpr int InheritMaterial = 0x1000;

  // Gives up the caller's reference (see the ownership rules above).
  void Destroy() { Release(); }

  // 3 for a 3D representation, 2 for a 2D one.
  virtual int GetDimension() const = 0;

  void SetInheritanceMode(int mode);
  // The bits of every mode given so far.
  int GetInheritanceMode() const { return inheritance_; }
  // Every mode given, in the order of the calls.
  const std::vector<int>& GetInheritanceModeCalls() const { return inheritanceCalls_; }

  // Red, green, blue and alpha (opacity), 0 to 255 each: E_INVALIDARG (nothing changes)
  // for a value outside.
  HRESULT SetColor(int red, int green, int blue, int alpha = 255);
  void SetGraphicAttributeSet(const VOQGraphicAttributeSet& attributes);
  // The representation's own values; Holds tells which were given.
  const VOQGraphicAttributeSet& GetGraphicAttributeSet() const { return attributes_; }
  enum HeldValue : unsigned { HeldColor = 1, HeldOpacity = 2, HeldThickness = 4 };
  bool Holds(HeldValue value) const { return (held_ & value) != 0; }

  // Keeps `material` (a reference is taken; null drops the one kept). Settings of the
  // representation itself: TakeContent leaves them.
  void SetGraphicMaterial(VOQGraphicMaterial* material);
  // The material kept, not counted; null when none.
  VOQGraphicMaterial* GetGraphicMaterial() const { return material_; }
  void SetMaterialInheritance(int inheritance) { materialInheritance_ = inheritance; }
  int GetMaterialInheritance() const { return materialInheritance_; }

  // Gives every face primitive at or below this representation (VOQ3DFaceGP, hidden ones
  // included) the texture coordinates `op` computes from its vertices (the operator's array
  // overload of ComputeTextureCoordinates), 3 per vertex, in place of those it had.
  // E_INVALIDARG for a null operator. Cost: O(vertices below).
  HRESULT UpdateTextureCoordinates(VOQMappingOperator* op);

  // 1 shown, 0 hidden. A new representation is shown.
  void SetShow(int shown) { shown_ = shown != 0; }
  int IsShown() const { return shown_ ? 1 : 0; }

  // The content, for walkers: child representations (bags; the placed 2D representation
  // of a VOQ2DTo3DRep) and primitives with their attribute sets (custom representations),
  // 1-based in the order they were added; null or an empty set outside.
  int GetNbChildren() const { return static_cast<int>(children_.size()); }
  VOQRep* GetChild(int i) const;
  int GetNbPrimitives() const { return static_cast<int>(primitives_.size()); }
  VOQGraphicPrimitive* GetPrimitive(int i) const;
  VOQGraphicAttributeSet GetPrimitiveAttributes(int i) const;

  // True when `rep` is this representation or lies below it. Cost: the size of the tree.
  bool Contains(const VOQRep* rep) const;

  // Moves the content (children, primitives, bounding element) of `from` into this
  // representation, whose own content is given up first; `from` is left empty. Its own
  // settings (colour, attribute set, inheritance modes, show state) stay as they are.
  // E_INVALIDARG when `from` is of another class, is this representation or holds it.
  virtual HRESULT TakeContent(VOQRep& from);

 protected:
  VOQRep();
  ~VOQRep() override;

  // For the subclasses, which check the dimension of what they are given:
  // appends a child, taking over the caller's reference (a cycle is refused: E_INVALIDARG);
  HRESULT AppendChild(VOQRep& child);
  // removes a child and releases the reference held on it (S_FALSE when not a child);
  HRESULT RemoveChildRep(VOQRep& child);
  // appends a primitive with its attribute set, taking over the caller's reference.
  void AppendPrimitive(VOQGraphicPrimitive& primitive, const VOQGraphicAttributeSet& attributes);
  void ReleaseContent();

 private:
  struct Primitive {
    VOQGraphicPrimitive* primitive;
    VOQGraphicAttributeSet attributes;
  };
  std::vector<VOQRep*> children_;
  std::vector<Primitive> primitives_;
  VOQGraphicAttributeSet attributes_;
  unsigned held_ = 0;
  int inheritance_ = 0;
  std::vector<int> inheritanceCalls_;
  VOQGraphicMaterial* material_ = nullptr;  // counted
  int materialInheritance_ = 0;
  bool shown_ = true;
};
VOQDeclareHandle(VOQRep);
