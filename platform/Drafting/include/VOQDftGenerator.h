#pragma once
// The stand-in's drafting: it generates a drawing view of features and records what it drew
// as a drawing (VOQDftDrawing) that the scene writer can write as SVG.
//
// Generate(context, features, drawing) runs one generation of the view of `context` for each
// feature that answers VOQIDftGenRequest, in the order of the list, on a new generated view
// (VOQDftGenView) that the context answers while it runs (VOQDftGenContext::GetObjects):
//  1. GetTemporaryGeometry. Each result's body is drawn in the view, projected by the
//     context: its wires (when the result generates wires) as lines in the result's colour
//     (black without one), thickness and line type; its isolated vertices (when it
//     generates vertices) as points, generated from their vertex cells
//     (VOQIDftGenGeomAccess finds them): markers of the symbol of the result's visual
//     properties, in their colour (else the result's), or points that stand for a position
//     only when the properties hold no symbol. The results array is deleted.
//  2. GetSymbolicRep with the view's representation factory (VOQDftGenSRFactory) and the
//     kind IID_VOQIDftGenSRGeoReplText; every text of the list it gives is drawn.
//  3. ReleaseTmpGeomety; the view then forgets the cells its points came from.
// A request whose GetTemporaryGeometry fails has nothing of it drawn, no text asked, and is
// released; a failing GetSymbolicRep draws no text of its request. The generations of the
// other features go on.
//
// Texts: each stands at its position with its angle (degrees from the view's first axis);
// its anchor point (VOQIDftTextProperties) tells which point of its box stands there; its
// box is that of VOQ2DGeometricTextGP (0.6 of its size per character, its size high).
//
// The drawing receives the view's lines, shown points and texts (VOQDftDrawing); the view
// holds them in the order they were generated. Answers S_OK when every request answered
// without failure, else the first failure; E_INVALIDARG, the drawing untouched, for an
// invalid context; E_OUTOFMEMORY when the view cannot be made.
#include "VOQDftDrawing.h"
#include "VOQDftGenContext.h"
#include "VOQDftViewGeometry.h"
#include "VOQISpecObject.h"

class VOQDftGenerator {
 public:
  static HRESULT Generate(const VOQDftGenContext& context, const VOQListValVOQISpecObject_var& features,
                          VOQDftDrawing& drawing);

  // The drawing of what `geometry` holds (VOQDftDrawing's form); for Generate and for tests
  // that draw a view's geometry themselves. Null when a representation cannot be made.
  static VOQRep* Draw(const VOQDftViewGeometry& geometry);
};
