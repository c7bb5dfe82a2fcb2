/*
 * Builds the 3D display of a cloud cell. BuildRep makes a bag for a set of scans and a custom
 * representation for a single cell, whose concrete type decides between a line, a mesh, vector
 * segments and markers. Nested cells go through AddCellRep, which asks each cell's own
 * visualisation for its representation, so a bag shares children with the cells. GiveRep refills
 * the kept representation rather than replacing it, which keeps those shared pointers current.
 */
#include "VOQCldCellVisu.h"

#include <map>
#include <tuple>
#include <vector>

#include "VOQ3DBagRep.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DLineGP.h"
#include "VOQ3DMarkerGP.h"
#include "VOQCldCellAttributes.h"
#include "VOQCldCloud.h"
#include "VOQCldPolygon.h"
#include "VOQCldScan.h"
#include "VOQCldSetOfScans.h"
#include "VOQCldVectors.h"
#include "VOQGeoVisuTie.h"
#include "VOQICldVisUtilitiesUniCell.h"

VOQImplementClass(VOQCldCellVisu, TypeOfClass_CodeExtension, VOQExtIVisu, "VOQCldCell")

namespace {
// Lets a cell answer VOQI3DGeoVisu through the tie; AddCellRep depends on this entry to reach a
// cell's representation.
VOQFillDictionary g_cellVisuEntry(VOQCldCellVisu::MetaObject(), VOQI3DGeoVisu::MetaObject(),
                                  &VOQGeoVisuTie<VOQCldCellVisu>::Create, nullptr, 1);

struct Rgb {
  int r = 255, g = 255, b = 255;
};

// The displayed colour, else the cell colour, else white.
Rgb CellColour(VOQCldCell* cell) {
  VOQICldVisUtilitiesUniCell_var shown(cell);
  unsigned char r = 0, g = 0, b = 0;
  // Only S_OK counts as an answer; any other success code falls through to the cell attributes.
  if (shown && shown->GetColor(r, g, b) == S_OK) return {r, g, b};
  const VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(cell, 0);
  if (attributes && attributes->GetCellColor(r, g, b)) return {r, g, b};
  return {};
}

VOQGraphicAttributeSet Attributes(const Rgb& c, int opacity = 255) {
  VOQGraphicAttributeSet set;
  set.SetColor(c.r, c.g, c.b);
  set.SetOpacity(opacity);
  set.SetThickness(1);
  return set;
}

void AddGP(VOQ3DCustomRep& rep, VOQGraphicPrimitive* gp, const VOQGraphicAttributeSet& set) {
  // An accepted primitive hands its creation reference to the representation; a refused one is
  // released here or it would leak.
  if (gp && FAILED(rep.AddGP(gp, set))) gp->Release();
}

void AddScan(VOQ3DCustomRep& rep, const VOQCldScan& scan, const VOQGraphicAttributeSet& set) {
  std::vector<float> xyz;
  double p[3];
  // Point numbers start at 1. Skipped points leave no gap, so their neighbours become consecutive
  // in the line's array.
  for (int i = 1; i <= scan.GetNbPoints(0); ++i)
    if (scan.IsPointActive(i) && scan.GetPoint(i, p) == S_OK) xyz.insert(xyz.end(), {float(p[0]), float(p[1]), float(p[2])});
  // Six floats are two points, the least that make a line.
  if (xyz.size() >= 6) AddGP(rep, new VOQ3DLineGP(xyz.data(), static_cast<int>(xyz.size() / 3), 1, 1), set);
}

void AddCloud(VOQ3DCustomRep& rep, const VOQCldUniCell& cloud, const Rgb& colour) {
  // One marker primitive per colour, alpha and symbol, in the order they first appear.
  using Key = std::tuple<int, int, int, int, int>;
  // The map finds a key's group, while the vector keeps first-seen order: red, blue, red gives
  // groups 0 and 1, with two points in the first.
  std::map<Key, std::size_t> index;
  std::vector<std::pair<Key, std::vector<float>>> groups;
  double p[3];
  for (int i = 1; i <= cloud.GetNbPoints(0); ++i) {
    if (!cloud.IsPointActive(i) || cloud.GetPoint(i, p) != S_OK) continue;
    unsigned char r = 0, g = 0, b = 0, a = 0;
    // A point without a colour of its own takes the cell colour, opaque; without a symbol in range
    // it stays a cross.
    Key key{colour.r, colour.g, colour.b, 255, VOQSymbolCross};
    if (cloud.GetPointColor(i, r, g, b, a) == S_OK) key = {r, g, b, a, VOQSymbolCross};
    int symbol = 0;
    if (cloud.GetPointSymbol(i, symbol) == S_OK && symbol >= VOQSymbolCross && symbol <= VOQSymbolFullSquare2)
      std::get<4>(key) = symbol;
    auto [it, added] = index.try_emplace(key, groups.size());
    if (added) groups.push_back({key, {}});
    groups[it->second].second.insert(groups[it->second].second.end(), {float(p[0]), float(p[1]), float(p[2])});
  }
  for (const auto& [key, xyz] : groups) {
    const auto [r, g, b, a, symbol] = key;
    AddGP(rep, new VOQ3DMarkerGP(xyz.data(), static_cast<int>(xyz.size() / 3), static_cast<VOQSymbolType>(symbol), 1),
          Attributes({r, g, b}, a));
  }
}

void AddMesh(VOQ3DCustomRep& rep, const VOQCldPolygon& polygon, const VOQGraphicAttributeSet& set) {
  const int nbPoints = polygon.GetNbPoints(0);
  // Every point keeps its slot, zero if unreadable, so that the triangle indices still match.
  std::vector<float> xyz(3 * static_cast<std::size_t>(nbPoints));
  double p[3];
  for (int i = 1; i <= nbPoints; ++i)
    if (polygon.GetPoint(i, p) == S_OK)
      for (int k = 0; k < 3; ++k) xyz[3 * static_cast<std::size_t>(i - 1) + k] = static_cast<float>(p[k]);
  std::vector<int> indices;
  int v[3];
  // VOQ3DFaceGP wants float offsets, so point 4 becomes 3 * (4 - 1) = 9.
  for (int t = 1; t <= polygon.GetNbTriangles(1); ++t)
    if (polygon.IsTriangleActive(t) && polygon.GetTriangle(t, v) == S_OK)
      indices.insert(indices.end(), {3 * (v[0] - 1), 3 * (v[1] - 1), 3 * (v[2] - 1)});
  if (indices.empty()) return;
  AddGP(rep,
        new VOQ3DFaceGP(xyz.data(), static_cast<int>(xyz.size()), nullptr, 0, indices.data(),
                        static_cast<int>(indices.size() / 3), nullptr, 0, nullptr, nullptr, 0, nullptr, 1),
        set);
}

void AddVectors(VOQ3DCustomRep& rep, const VOQCldVectors& vectors, const VOQGraphicAttributeSet& set) {
  std::vector<float> xyz;
  float o[3], d[3];
  // Each vector adds its origin and its tip: origin (1, 0, 0) with direction (0, 0, 2) ends at (1,
  // 0, 2).
  for (int i = 1; i <= vectors.GetNbVectors(); ++i)
    if (vectors.IsPointActive(i) && vectors.GetVector(i, o, d) == S_OK)
      xyz.insert(xyz.end(), {o[0], o[1], o[2], o[0] + d[0], o[1] + d[1], o[2] + d[2]});
  if (!xyz.empty()) AddGP(rep, new VOQ3DLineGP(xyz.data(), static_cast<int>(xyz.size() / 3), 1, 0), set);
}

VOQRep* SetOfScansRep(const VOQCldSetOfScans& set) {
  VOQ3DBagRep* bag = VOQ3DBagRep::CreateRep();
  if (!bag) return nullptr;
  for (int i = 1; i <= set.GetNbScans(); ++i) VOQCldCellVisu::AddCellRep(*bag, set.GetScan(i));
  return bag;
}

VOQRep* UniCellRep(VOQCldUniCell& cell) {
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  if (!rep) return nullptr;
  const Rgb colour = CellColour(&cell);
  const VOQGraphicAttributeSet set = Attributes(colour);
  // A cell of none of these three types is drawn as a cloud of markers.
  if (auto* scan = dynamic_cast<const VOQCldScan*>(&cell)) AddScan(*rep, *scan, set);
  else if (auto* polygon = dynamic_cast<const VOQCldPolygon*>(&cell)) AddMesh(*rep, *polygon, set);
  else if (auto* vectors = dynamic_cast<const VOQCldVectors*>(&cell)) AddVectors(*rep, *vectors, set);
  else AddCloud(*rep, cell, colour);
  const VOQMathBox box = cell.GetBoundingBox();
  if (!box.IsEmpty()) {
    const VOQMathPoint low = box.GetLow(), high = box.GetHigh();
    // The sphere encloses the box: corners (0, 0, 0) and (2, 4, 4) give centre (1, 2, 2) and
    // radius 6 / 2 = 3.
    const VOQMathPoint centre((low.GetX() + high.GetX()) / 2, (low.GetY() + high.GetY()) / 2,
                              (low.GetZ() + high.GetZ()) / 2);
    rep->SetBoundingElement(VOQ3DBoundingSphere(centre, static_cast<float>(low.DistanceTo(high) / 2), 0));
  }
  VOQICldVisUtilitiesUniCell_var shown(&cell);
  if (shown) rep->SetShow(shown->IsShown());
  return rep;
}

}  // namespace

// GiveRep returns the cell's kept representation without a reference for the caller, so one is
// added for the bag and taken back if the bag refuses the child.
void VOQCldCellVisu::AddCellRep(VOQ3DBagRep& bag, VOQCldCell* cell) {
  VOQI3DGeoVisu_var visu(cell);
  VOQRep* rep = visu ? visu->GiveRep() : nullptr;
  if (!rep) return;
  rep->AddRef();
  if (FAILED(bag.AddChild(*rep))) rep->Release();
}

VOQCldCell* VOQCldCellVisu::GetCell() const { return dynamic_cast<VOQCldCell*>(GetImpl()); }

VOQRep* VOQCldCellVisu::BuildRep() {
  VOQCldCell* cell = GetCell();
  if (!cell) return nullptr;
  if (auto* set = dynamic_cast<VOQCldSetOfScans*>(cell)) return SetOfScansRep(*set);
  if (auto* uni = dynamic_cast<VOQCldUniCell*>(cell)) return UniCellRep(*uni);
  return nullptr;
}

VOQRep* VOQCldCellVisu::GiveRep() {
  VOQRep* rep = GiveRefreshedRep();
  // The cell's own show state, which the refill does not carry.
  VOQICldVisUtilitiesUniCell_var shown(GetCell());
  if (rep && shown) rep->SetShow(shown->IsShown());
  return rep;
}
