#pragma once
// One piece of geometry that a generation request hands the drafting to draw in a view: a
// topological body of the request's geometric factory (which keeps owning it) and how to
// draw it.
//
// - Colour: red, green, blue 0 to 255 each (none until set: the view's default, black).
// - Line type (VOQGraphicAttributeSet: 1 solid, 2 dashed, 3 dotted, 4 dash-dot) and
//   thickness (pixels of the drawing), 1 to 63 each; 1 and 1 until set.
// - Visual properties: the symbol (VOQVPSymbol) with which the body's points are drawn as
//   markers, in the properties' colour (VOQVPColor) when they hold one, else the colour
//   above; points of a body without symbol stand for positions only (drawn as nothing, but
//   generated: VOQIDftGenGeomAccess finds them).
// - Dimension filter: which cells of the body are generated: its isolated vertices (points)
//   and its wires (polylines), each 1 yes or 0 no; 1 and 1 until set.
// - Each setter takes a priority, which the stand-in records (a result's values are the
//   ones drawn).
// Setters answer S_OK, or E_INVALIDARG (nothing changed) for a value outside its range.
#include "VOQBody.h"
#include "VOQGeoFactory.h"
#include "VOQVisPropertiesValues.h"

class VOQDftGenResult {
 public:
  void SetBody(VOQBody* body) { body_ = body; }
  VOQBody* GetBody() const { return body_; }
  void SetGeoFactory(VOQGeoFactory* factory) { factory_ = factory; }
  VOQGeoFactory* GetGeoFactory() const { return factory_; }

  HRESULT SetColor(int red, int green, int blue, int priority);
  // False when no colour was set (outputs untouched).
  bool GetColor(int& red, int& green, int& blue) const;
  HRESULT SetLineType(int lineType, int priority);
  int GetLineType() const { return lineType_; }
  HRESULT SetThickness(int thickness, int priority);
  int GetThickness() const { return thickness_; }
  void SetVisProperties(const VOQVisPropertiesValues& values) { properties_ = values; }
  const VOQVisPropertiesValues& GetVisProperties() const { return properties_; }
  HRESULT DefineBodyDimensionFilter(int vertices, int wires);
  bool GeneratesVertices() const { return vertices_ != 0; }
  bool GeneratesWires() const { return wires_ != 0; }

  // The priorities given with the colour, the line type and the thickness (0 until set).
  int GetColorPriority() const { return colorPriority_; }
  int GetLineTypePriority() const { return lineTypePriority_; }
  int GetThicknessPriority() const { return thicknessPriority_; }

 private:
  VOQBody* body_ = nullptr;
  VOQGeoFactory* factory_ = nullptr;
  bool hasColor_ = false;
  int rgb_[3] = {0, 0, 0};
  int lineType_ = 1;
  int thickness_ = 1;
  int colorPriority_ = 0, lineTypePriority_ = 0, thicknessPriority_ = 0;
  VOQVisPropertiesValues properties_;
  int vertices_ = 1;
  int wires_ = 1;
};
