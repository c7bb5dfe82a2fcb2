/*
 * Keeps a tree of representations in which a node holds child nodes and graphic primitives, owning
 * one reference per entry. The append methods take over the caller's reference without AddRef;
 * removal, ReleaseContent and the destructor give it back. AppendChild and TakeContent refuse
 * cycles, because the tree walks here have no visited set and would not end on one. Nodes enter
 * the VOQSceneGraph register on construction and leave it on destruction.
 */
#include "VOQRep.h"

#include <algorithm>
#include <utility>

#include "VOQ3DFaceGP.h"
#include "VOQGraphicMaterial.h"
#include "VOQMappingOperator.h"
#include "VOQSceneGraph.h"

VOQImplementClass(VOQRep, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQRep::VOQRep() { VOQSceneGraph::Register(this); }

VOQRep::~VOQRep() {
  ReleaseContent();
  SetGraphicMaterial(nullptr);
  VOQSceneGraph::Unregister(this);
}

// Modes accumulate and are not replaced: calls with 1 and then 4 leave 5. The separate list keeps
// the calls in order, repeats included.
void VOQRep::SetInheritanceMode(int mode) {
  inheritance_ |= mode;
  inheritanceCalls_.push_back(mode);
}

// All four values are checked before anything is stored, so a rejected call leaves the attributes
// and held_ as they were.
HRESULT VOQRep::SetColor(int red, int green, int blue, int alpha) {
  for (int c : {red, green, blue, alpha})
    if (c < 0 || c > 255) return E_INVALIDARG;
  attributes_.SetColor(red, green, blue);
  attributes_.SetOpacity(alpha);
  held_ |= HeldColor | HeldOpacity;
  return S_OK;
}

void VOQRep::SetGraphicAttributeSet(const VOQGraphicAttributeSet& attributes) {
  attributes_ = attributes;
  held_ |= HeldColor | HeldOpacity | HeldThickness;
}

void VOQRep::SetGraphicMaterial(VOQGraphicMaterial* material) {
  // AddRef comes before the Release below so that setting the same material again cannot destroy
  // it in between.
  if (material) material->AddRef();
  if (VOQGraphicMaterial* previous = std::exchange(material_, material)) previous->Release();
}

// Covers the faces of the whole subtree, other primitives being skipped. A node reachable by two
// paths is computed once per path.
HRESULT VOQRep::UpdateTextureCoordinates(VOQMappingOperator* op) {
  if (!op) return E_INVALIDARG;
  std::vector<VOQRep*> stack{this};
  std::vector<float> uvw;
  while (!stack.empty()) {
    VOQRep* r = stack.back();
    stack.pop_back();
    for (const Primitive& p : r->primitives_) {
      auto* face = dynamic_cast<VOQ3DFaceGP*>(p.primitive);
      if (!face) continue;
      op->ComputeTextureCoordinates(*face, uvw);
      face->SetTextureCoordinates(uvw.data(), 3);
    }
    stack.insert(stack.end(), r->children_.begin(), r->children_.end());
  }
  return S_OK;
}

// Indices start at 1, as in the two primitive getters; outside the range the result is null.
VOQRep* VOQRep::GetChild(int i) const {
  return i >= 1 && i <= GetNbChildren() ? children_[static_cast<std::size_t>(i - 1)] : nullptr;
}

VOQGraphicPrimitive* VOQRep::GetPrimitive(int i) const {
  return i >= 1 && i <= GetNbPrimitives() ? primitives_[static_cast<std::size_t>(i - 1)].primitive : nullptr;
}

VOQGraphicAttributeSet VOQRep::GetPrimitiveAttributes(int i) const {
  return i >= 1 && i <= GetNbPrimitives() ? primitives_[static_cast<std::size_t>(i - 1)].attributes
                                          : VOQGraphicAttributeSet();
}

bool VOQRep::Contains(const VOQRep* rep) const {
  if (!rep) return false;
  if (rep == this) return true;
  // Depth first without recursion: bags of cells can be deep enough to matter.
  std::vector<const VOQRep*> stack(children_.begin(), children_.end());
  while (!stack.empty()) {
    const VOQRep* r = stack.back();
    stack.pop_back();
    if (r == rep) return true;
    stack.insert(stack.end(), r->children_.begin(), r->children_.end());
  }
  return false;
}

HRESULT VOQRep::AppendChild(VOQRep& child) {
  // Contains also answers true for the node itself, so this refuses self-insertion as well as
  // longer cycles.
  if (child.Contains(this)) return E_INVALIDARG;
  children_.push_back(&child);
  return S_OK;
}

// Removes the first matching entry only, with its one reference; a child appended twice stays in
// once.
HRESULT VOQRep::RemoveChildRep(VOQRep& child) {
  auto it = std::find(children_.begin(), children_.end(), &child);
  if (it == children_.end()) return S_FALSE;
  children_.erase(it);
  child.Release();
  return S_OK;
}

void VOQRep::AppendPrimitive(VOQGraphicPrimitive& primitive, const VOQGraphicAttributeSet& attributes) {
  primitives_.push_back({&primitive, attributes});
}

void VOQRep::ReleaseContent() {
  // Detach first: a child's destruction must never see a half-emptied parent.
  std::vector<VOQRep*> children;
  children.swap(children_);
  std::vector<Primitive> primitives;
  primitives.swap(primitives_);
  for (VOQRep* child : children) child->Release();
  for (const Primitive& p : primitives) p.primitive->Release();
}

HRESULT VOQRep::TakeContent(VOQRep& from) {
  if (&from == this || from.GetMetaObject() != GetMetaObject() || from.Contains(this)) return E_INVALIDARG;
  ReleaseContent();
  children_.swap(from.children_);
  // After ReleaseContent this node is empty, so the swaps move the references across without
  // counting and leave the other node empty.
  primitives_.swap(from.primitives_);
  return S_OK;
}
