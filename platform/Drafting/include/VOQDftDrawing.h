#pragma once
// A generated drawing view (VOQDftGenerator): its representation in the visualisation's
// scene graph, in view coordinates (x, y; z 0), which the scene writer draws.
//
//   level curves and other polylines   3D lines (VOQ3DLineGP) in their colour, thickness
//                                      (pixels) and line type (VOQGraphicAttributeSet)
//   points with a symbol               3D markers (VOQ3DMarkerGP) in their colour
//   texts                              2D texts (VOQ2DGeometricTextGP) placed on the view's
//                                      plane, at their size (view units), angle, font and
//                                      font style, in their colour; a framed text also
//                                      gets a closed line round its box, 0.15 of its size
//                                      away, in the same colour
#include <string>
#include <vector>

#include "VOQRep.h"
#include "VOQSceneItem.h"

class VOQDftDrawing {
 public:
  // The representation (a VOQ3DBagRep, not counted), null before a generation.
  VOQRep* GetRep() const { return rep_.get(); }
  // What the representation draws (VOQSceneGraph::Flatten); empty without one.
  std::vector<VOQSceneItem> GetItems() const;
  // The SVG picture of the drawing, `width` pixels wide with `margin` pixels free on each side
  // (VOQSceneFrame::Fit), as VOQSceneWriter writes it; an empty text for a width outside 1 to
  // VOQSceneFrame::kMaxSide.
  std::string ToSvg(int width = 1024, int margin = 16) const;
  // The same written to `path`: VOQSceneWriter::WriteSvg's answers.
  HRESULT WriteSvg(const std::string& path, int width = 1024, int margin = 16) const;

  // Replaces the representation (a reference is kept); for the generator.
  void SetRep(VOQRep* rep) { rep_ = rep; }

 private:
  VOQRep_var rep_;
};
