/*
 * Keeps a process-wide register of live representations and primitives, links objects to their
 * representations, and flattens a representation tree into a list of drawable items. The register
 * and both link maps sit behind one mutex, which is not recursive, so nothing that may register or
 * unregister can run while it is held. Flatten does not use the register: it walks down from the
 * root, carrying inherited attributes and the current placement, and adds items in depth-first
 * order with a node's own primitives before its children.
 */
#include "VOQSceneGraph.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "VOQ2DGeometricTextGP.h"
#include "VOQ2DTo3DRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQInheritedAttributes.h"

namespace {

// repOf and objectOf are the two directions of one link and change together under the lock. Only
// the representation side of a link is counted; the object is held as a plain pointer.
struct Registry {
  std::mutex lock;
  unsigned long long serial = 0;
  // Live objects and the serial of their construction, which orders the lists.
  std::unordered_map<const VOQRep*, unsigned long long> reps;
  std::unordered_map<const VOQGraphicPrimitive*, unsigned long long> primitives;
  std::unordered_map<const VOQBaseUnknown*, VOQRep*> repOf;
  std::unordered_map<const VOQRep*, VOQBaseUnknown*> objectOf;
};

// Never destroyed: representations may still go after the static destructors of the
// process have run, and must find the registry then.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// Hash maps have no useful order, so entries are sorted by serial, oldest first. Serials are
// unique, so the sort never has to compare the pointers. Callers hold the registry lock, as the
// map must not change during the copy.
template <class T>
std::vector<const T*> Ordered(const std::unordered_map<const T*, unsigned long long>& live) {
  std::vector<std::pair<unsigned long long, const T*>> byAge;
  byAge.reserve(live.size());
  for (const auto& [p, serial] : live) byAge.emplace_back(serial, p);
  std::sort(byAge.begin(), byAge.end());
  std::vector<const T*> out;
  out.reserve(byAge.size());
  for (const auto& e : byAge) out.push_back(e.second);
  return out;
}

// Where the points of a representation go: model space itself, or the plane of a placement.
struct Placement {
  const VOQ2DTo3DRep* placement = nullptr;
  VOQMathPoint Place(double x, double y) const {
    return placement ? placement->Place(x, y) : VOQMathPoint(x, y, 0.0);
  }
};

std::vector<VOQMathPoint> Points(const std::vector<float>& xyz) {
  std::vector<VOQMathPoint> out;
  out.reserve(xyz.size() / 3);
  // Coordinates come in threes, and an incomplete group at the end is dropped: 7 floats give 2
  // points.
  for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) out.emplace_back(xyz[i], xyz[i + 1], xyz[i + 2]);
  return out;
}

void AddText(const VOQ2DGeometricTextGP& gp, const Placement& where, VOQSceneItem& item) {
  item.kind = VOQSceneItem::Kind::Text;
  float position[2];
  gp.GetPosition(position);
  item.points = {where.Place(position[0], position[1])};
  const std::array<double, 8> box = gp.GetBoxCorners();
  // The box is four x, y pairs in the plane of the text, so corner k reads entries 2k and 2k + 1;
  // each one goes through the placement by itself.
  for (int k = 0; k < 4; ++k) item.corners[static_cast<std::size_t>(k)] = where.Place(box[2 * k], box[2 * k + 1]);
  item.text = gp.GetText();
  item.anchor = gp.GetAnchor();
  if (gp.GetFont()) item.font = gp.GetFont()->GetName().str();
  item.fontStyle = gp.GetConstructionValues().fontStyle;
  // The text's line and height as the placement draws them: its directions may turn and
  // scale the plane.
  const double a = gp.GetAngle() * std::numbers::pi / 180.0;
  VOQMathVector along(std::cos(a), std::sin(a), 0.0);
  double scale = 1.0;
  if (where.placement) {
    // The angle is turned into a direction within the placed plane. With angle 0 and a first
    // direction of (0, 1, 0), the text runs along model y and item.angle becomes 90.
    along = std::cos(a) * where.placement->GetFirstDirection() + std::sin(a) * where.placement->GetSecondDirection();
    // Height is measured across the line of text, so the length of the second direction scales it:
    // a norm of 2 doubles the height.
    scale = where.placement->GetSecondDirection().Norm();
  }
  item.angle = std::atan2(along.GetY(), along.GetX()) * 180.0 / std::numbers::pi;
  item.height = gp.GetHeight() * scale;
}

// Appends the items of one node and then those of its subtree. Only texts go through the
// placement; lines, markers and faces keep the coordinates stored in their primitives.
void Walk(const VOQRep& rep, const VOQInheritedAttributes& above, const Placement& where, std::vector<VOQSceneItem>& out) {
  // A hidden node hides its whole subtree, since the children are reached only from here.
  if (!rep.IsShown()) return;
  const VOQInheritedAttributes imposed = above.Under(rep);
  for (int i = 1; i <= rep.GetNbPrimitives(); ++i) {
    const VOQGraphicPrimitive* gp = rep.GetPrimitive(i);
    VOQSceneItem item;
    item.rep = &rep;
    item.primitive = gp;
    item.attributes = rep.GetPrimitiveAttributes(i);
    // Both sets are kept: attributes as stored with the primitive, drawn after the inherited ones
    // are applied. The painter and the SVG writer use drawn.
    item.drawn = imposed.Apply(item.attributes);
    if (const auto* line = dynamic_cast<const VOQ3DLineGP*>(gp)) {
      // Primitives with too little geometry to draw give no item, and neither do unknown primitive
      // types.
      if (line->GetNbPoints() < 2) continue;
      item.kind = VOQSceneItem::Kind::Line;
      item.points = Points(line->GetPoints());
      item.lineType = line->GetLineType();
    } else if (const auto* marker = dynamic_cast<const VOQ3DMarkerGP*>(gp)) {
      if (marker->GetNbPoints() < 1) continue;
      item.kind = VOQSceneItem::Kind::Marker;
      item.points = Points(marker->GetPoints());
      item.symbol = marker->GetSymbol();
    } else if (const auto* face = dynamic_cast<const VOQ3DFaceGP*>(gp)) {
      if (face->GetTriangles().empty()) continue;
      item.kind = VOQSceneItem::Kind::Face;
      item.points = Points(face->GetVertices());
      item.triangles = face->GetTriangles();
    } else if (const auto* text = dynamic_cast<const VOQ2DGeometricTextGP*>(gp)) {
      AddText(*text, where, item);
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
  Placement inner = where;
  // The placement applies to the children, not to this node's own primitives. A nested placement
  // replaces the outer one; the two are not combined.
  if (const auto* placement = dynamic_cast<const VOQ2DTo3DRep*>(&rep)) inner.placement = placement;
  for (int i = 1; i <= rep.GetNbChildren(); ++i)
    if (const VOQRep* child = rep.GetChild(i)) Walk(*child, imposed, inner, out);
}

}  // namespace

void VOQSceneGraph::Register(const VOQRep* rep) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.reps[rep] = ++r.serial;
}

void VOQSceneGraph::Unregister(const VOQRep* rep) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.reps.erase(rep);
}

void VOQSceneGraph::Register(const VOQGraphicPrimitive* primitive) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.primitives[primitive] = ++r.serial;
}

void VOQSceneGraph::Unregister(const VOQGraphicPrimitive* primitive) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.primitives.erase(primitive);
}

int VOQSceneGraph::GetNbLiveReps() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return static_cast<int>(r.reps.size());
}

// The list is a snapshot without references: it keeps none of the representations alive once the
// lock is gone.
std::vector<const VOQRep*> VOQSceneGraph::GetLiveReps() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return Ordered(r.reps);
}

int VOQSceneGraph::GetNbLivePrimitives() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return static_cast<int>(r.primitives.size());
}

std::vector<const VOQGraphicPrimitive*> VOQSceneGraph::GetLivePrimitives() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return Ordered(r.primitives);
}

// Links a representation to an object and holds one reference to it until the link is replaced or
// cleared. A null representation clears the link.
void VOQSceneGraph::SetRepOf(VOQBaseUnknown* object, VOQRep* rep) {
  if (!object) return;
  // Taken before the old one is released, so that linking the same representation again keeps it
  // alive.
  if (rep) rep->AddRef();
  VOQRep* previous = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.repOf.find(object);
    if (it != r.repOf.end()) {
      previous = it->second;
      r.objectOf.erase(previous);
      r.repOf.erase(it);
    }
    if (rep) {
      r.repOf[object] = rep;
      r.objectOf[rep] = object;
    }
  }
  // Outside the lock: the last release destroys the representation, which unregisters.
  if (previous) previous->Release();
}

// The pointer is borrowed: no reference is added for the caller, and null means that the object
// has no link.
VOQRep* VOQSceneGraph::GetRepOf(const VOQBaseUnknown* object) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.repOf.find(object);
  return it == r.repOf.end() ? nullptr : it->second;
}

VOQBaseUnknown* VOQSceneGraph::GetObjectOf(const VOQRep* rep) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.objectOf.find(rep);
  return it == r.objectOf.end() ? nullptr : it->second;
}

std::vector<VOQSceneItem> VOQSceneGraph::Flatten(const VOQRep& root) {
  std::vector<VOQSceneItem> items;
  Walk(root, VOQInheritedAttributes{}, Placement{}, items);
  return items;
}
